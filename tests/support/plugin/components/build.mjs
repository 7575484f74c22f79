// build.mjs FOLDER SOURCE...: makes FOLDER/<name>.wasm of each component text or JavaScript module. A module
// named <name>.qjs.js is built with componentize-qjs, any other with componentize-js.

import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const repository = new URL('../../../../', import.meta.url);
const read = (path) => readFileSync(new URL(path, repository), 'utf8');
const publishedWorld = new URL('src/plugin/wasm/plugin.wit', repository);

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
    const world = readFileSync(publishedWorld, 'utf8').replace(/^world .*/m, `$&${imports.join('')}`);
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
    async '.qjs.js'(text) {
        const { componentize } = await import('componentize-qjs');
        // Without the component model's asynchronous calls, which the transpiler does not bind synchronously.
        const options = { witPath: fileURLToPath(publishedWorld), jsSource: text, sync: true };
        return (await componentize(options)).component;
    },
};

const [folder, ...sources] = process.argv.slice(2);
mkdirSync(folder, { recursive: true });
for (const source of sources) {
    const [, name, extension] = basename(source).match(/^([^.]*)(.*)$/);
    writeFileSync(join(folder, `${name}.wasm`), await builders[extension](readFileSync(source, 'utf8')));
}
