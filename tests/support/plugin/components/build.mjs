// build.mjs FOLDER SOURCE...: makes FOLDER/<name>.wasm of each component text or JavaScript module.

import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, parse as parsePath } from 'node:path';

const repository = new URL('../../../../', import.meta.url);
const read = (path) => readFileSync(new URL(path, repository), 'utf8');

/** The published world and the parts of WASI that JavaScript has no words for, as one text. */
function scriptedWorld() {
    const version = '0.2.12';
    const imports = [
        'cli/environment',
        'filesystem/preopens',
        'sockets/instance-network',
        'sockets/ip-name-lookup',
        'sockets/tcp-create-socket',
    ].map((name) => `import wasi:${name}@${version};`);
    const packages = ['io', 'clocks', 'random', 'filesystem', 'sockets', 'cli'].map((name) =>
        read(`node_modules/@bytecodealliance/jco/lib/wit/builtin/${version}/wasi-${name}/package.wit`).replace(
            /^(package .*);(\r?\n[^]*)/m,
            '$1 {$2}',
        ),
    );
    const world = read('src/plugin/wasm/plugin.wit').replace(/^world .*/m, `$&${imports.join('')}`);
    // The toolchain leaves out the class of a resource that has no functions, and then misses it.
    return [world, ...packages].join('\n').replace('resource network;', 'resource network { constructor(); }');
}

const builders = {
    async '.wat'(text) {
        const { parse } = await import('@bytecodealliance/jco-transpile/wasm-tools');
        return parse(text);
    },
    async '.js'(text) {
        const { componentize } = await import('@bytecodealliance/componentize-js');
        const options = { witWorld: scriptedWorld(), worldName: 'plugin', disableFeatures: ['fetch-event'] };
        return (await componentize(text, options)).component;
    },
};

const [folder, ...sources] = process.argv.slice(2);
mkdirSync(folder, { recursive: true });
for (const source of sources) {
    const { name, ext } = parsePath(source);
    writeFileSync(join(folder, `${name}.wasm`), await builders[ext](readFileSync(source, 'utf8')));
}
