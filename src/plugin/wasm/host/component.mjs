import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { deserialize, serialize } from 'node:v8';

import { callLauncher } from './channel.mjs';
import { failToCompile } from './features.mjs';
import { closeSandbox, openSandbox } from './sandbox.mjs';
import { checkWorld, pluginWorld, readWorld } from './world.mjs';

const digestSize = 32;
const compilerFiles = ['component.mjs', 'node_modules/@bytecodealliance/jco-transpile/package.json'];

/** Covers the compiler too, so that the output of another version is refused like a damaged one. */
function digestOf(contents) {
    const hash = createHash('sha256');
    for (const file of compilerFiles) hash.update(readFileSync(new URL(file, import.meta.url)));
    return hash.update(contents).digest();
}

const launcherImports = Object.fromEntries(
    [...pluginWorld.imports.keys()].map((name) => [name, { default: (...args) => callLauncher(name, args) }]),
);

function camelCase(name) {
    return name.replace(/-(.)/g, (_, letter) => letter.toUpperCase());
}

/** A plugin's component, transpiled to core modules and the JavaScript that binds them. */
export class Component {
    #world;
    #modules;
    #bindings;

    /** The bytes for `deserialize`. Messages call the component by `name`. */
    static async compile(binary, name) {
        // The transpiler would take anything else for the text format.
        if (binary.toString('latin1', 0, 4) !== '\0asm') throw new Error('The file is not WebAssembly');
        // Loaded late: with a filled cache they are never needed, and they are slow to start.
        const { transpileBytes } = await import('@bytecodealliance/jco-transpile');
        const { componentWit } = await import('@bytecodealliance/jco-transpile/wasm-tools');
        const { files } = await transpileBytes(binary, {
            name: 'plugin',
            instantiation: 'sync',
            emitTypescriptDeclarations: false,
            base64Cutoff: 0,
            perfSyncFastPath: true,
        });
        // Here, where the failure is the component's own, rather than when it is loaded.
        for (const [file, bytes] of Object.entries(files))
            if (file.endsWith('.wasm') && !WebAssembly.validate(bytes))
                try {
                    new WebAssembly.Module(bytes);
                } catch (error) {
                    failToCompile(name, error);
                }
        const contents = serialize({ wit: await componentWit(binary), files });
        return Buffer.concat([digestOf(contents), contents]);
    }

    static async deserialize(compiled) {
        const contents = compiled.subarray(digestSize);
        if (!digestOf(contents).equals(compiled.subarray(0, digestSize)))
            throw new Error('The compiled component is damaged or from another version');
        const { wit, files } = deserialize(contents);
        const { 'plugin.js': source, ...modules } = files;

        const component = new Component();
        component.#world = readWorld(wit);
        component.#modules = new Map(
            Object.entries(modules).map(([name, bytes]) => [name, new WebAssembly.Module(bytes)]),
        );
        component.#bindings = await import(`data:text/javascript;base64,${Buffer.from(source).toString('base64')}`);
        return component;
    }

    instantiate(sandbox) {
        const wasi = openSandbox(sandbox);
        checkWorld(this.#world, wasi);
        try {
            const imports = { ...wasi, ...launcherImports };
            const exports = this.#bindings.instantiate((name) => this.#modules.get(name), imports);
            return { call: (name, args) => exports[camelCase(name)](...args), drop: closeSandbox };
        } catch (error) {
            closeSandbox();
            throw error;
        }
    }
}
