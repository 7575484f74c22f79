// The transpiler binds whatever a component declares, so its types are checked here, against plugin.wit.

import { readFileSync } from 'node:fs';

/** The imports and exports of the first world in a WIT text, by name, as types without parameter names. */
export function readWorld(wit) {
    const [body] = wit.match(/^world .*?^}/ms);
    const items = (pattern) => [...body.matchAll(pattern)].map(([, name, type]) => [name, type ?? '']);
    const aliases = new Map(items(/^ {2}type (\S+) = (.*);/gm));
    const resolve = (type) =>
        type
            .replace(/%?[\w-]+: /g, '')
            .replace(/%?[\w-]+/g, (word) => (aliases.has(word) ? resolve(aliases.get(word)) : word));
    const typed = (pattern) => new Map(items(pattern).map(([name, type]) => [name, resolve(type)]));
    return {
        imports: typed(/^ {2}import %?(\S+?)(?:: (.*?))?;?\r?$/gm),
        exports: typed(/^ {2}export %?(\S+?)(?:: (.*?))?;?\r?$/gm),
    };
}

export const pluginWorld = readWorld(readFileSync(new URL('plugin.wit', import.meta.url), 'utf8'));

function checkType(found, expected, context) {
    if (found !== expected)
        throw new Error(context, { cause: `expected \`${expected}\`, found \`${found}\`` });
}

/** Throws unless a component's `world` fits. Any 0.2 version of an interface of `wasi` will do. */
export function checkWorld(world, wasi) {
    for (const [name, type] of world.imports) {
        if (pluginWorld.imports.has(name))
            checkType(type, pluginWorld.imports.get(name), `type-checking import func \`${name}\``);
        else if (!(name.match(/^(.*)@0\.2\.\d+$/)?.[1] in wasi))
            throw new Error(`the component imports \`${name}\`, which the launcher does not offer`);
    }
    for (const name of ['get-result', 'run-plugin']) {
        const type = world.exports.get(name);
        if (type === undefined) throw new Error(`no export \`${name}\` found`);
        if (!type.includes('func(')) throw new Error(`export \`${name}\` is not a function`);
        checkType(type, pluginWorld.exports.get(name), `type-checking export func \`${name}\``);
    }
}
