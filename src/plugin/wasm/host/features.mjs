// Toolchains emit WebAssembly features that are finished but that some Node.js versions still keep behind a
// flag. Such a flag is set only where the feature is missing, since a Node.js that ships the feature may no
// longer know the flag.

import { setFlagsFromString } from 'node:v8';

/** Each with the smallest module that uses it. */
const flagged = [
    {
        flag: '--experimental-wasm-extended-const',
        probe: 'AGFzbQEAAAAGCQF/AEEBQQJqCw==',
    },
    {
        flag: '--experimental-wasm-relaxed-simd',
        probe: 'AGFzbQEAAAABBwFgAnt7AXsDAgEACgsBCQAgACAB/YACCw==',
    },
];

export function enableFinishedFeatures() {
    for (const { flag, probe } of flagged)
        if (!WebAssembly.validate(Buffer.from(probe, 'base64'))) setFlagsFromString(flag);
}

/** What Node.js says when a module needs a feature that it lacks, and what the player knows that feature by. */
const missingFeatures = [
    [/not allowed in constant expressions/, 'extended constant expressions'],
    [/relaxed-simd/, 'relaxed SIMD'],
    [/memory count of \d+ exceeds/, 'multiple memories'],
    [/memory64/, '64-bit memories'],
    [/experimental-wasm-gc/, 'garbage collection'],
    [/experimental-wasm-stringref/, 'typed function references'],
    [/--experimental-wasm-([\w-]+)/, ''],
];

/** Throws, naming the feature when the failure shows it. */
export function failToCompile(name, error) {
    for (const [pattern, feature] of missingFeatures) {
        const found = error.message.match(pattern);
        if (found)
            throw new Error(
                `Plugin ${name} uses the WebAssembly feature "${feature || found[1]}", which Node.js ` +
                    `${process.versions.node} does not have. Install a newer Node.js, or build the plugin ` +
                    'without that feature',
                { cause: error },
            );
    }
    throw new Error(`Plugin ${name} does not compile`, { cause: error });
}
