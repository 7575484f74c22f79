import { filesystem, sockets } from '@bytecodealliance/preview2-shim';
import { WASIShim } from '@bytecodealliance/preview2-shim/instantiation';

/** What the running guest has been handed, oldest first. This process outlives it, so its files must not. */
const resources = new Set();

function track(result) {
    if (Array.isArray(result)) result.forEach(track);
    else if (result?.tag) track(result.val);
    else if (result?.[Symbol.dispose]) resources.add(result);
    return result;
}

function trackResultsOf(owner, name) {
    const original = owner[name];
    owner[name] = function (...args) {
        return track(original.apply(this, args));
    };
}

function trackResourcesOf(wasiInterface) {
    for (const [name, member] of Object.entries(wasiInterface)) {
        if (/^[a-z]/.test(name)) {
            trackResultsOf(wasiInterface, name);
            continue;
        }
        const { prototype } = member;
        for (const [method, { value }] of Object.entries(Object.getOwnPropertyDescriptors(prototype)))
            if (typeof value === 'function' && method !== 'constructor') trackResultsOf(prototype, method);
        const dispose = prototype[Symbol.dispose];
        if (dispose)
            prototype[Symbol.dispose] = function () {
                resources.delete(this);
                return dispose.call(this);
            };
    }
}

function exit(code) {
    throw new Error(`the plugin exited with status ${code}`);
}

sockets._denyDnsLookup();

const shared = new WASIShim({ sockets }).getImportObject();
delete shared['wasi:http/incoming-handler'];
shared['wasi:cli/exit'] = { exit: ({ tag }) => exit(tag === 'ok' ? 0 : 1), exitWithCode: exit };
for (const [name, wasiInterface] of Object.entries(shared))
    if (/^wasi:(filesystem|http|io|sockets)\//.test(name)) trackResourcesOf(wasiInterface);

/** The WASI imports of one call, by interface. */
export function openSandbox({ environment, root }) {
    const { preopens } = filesystem.createFilesystem({ preopens: { [root]: root }, enableMutateDirectory: true });
    return {
        ...shared,
        'wasi:cli/environment': { getEnvironment: () => environment, getArguments: () => [], initialCwd() {} },
        'wasi:filesystem/preopens': preopens,
    };
}

/** Closes what the guest has left open, children before their parents. */
export function closeSandbox() {
    for (const resource of [...resources].reverse()) resource[Symbol.dispose]();
    resources.clear();
}
