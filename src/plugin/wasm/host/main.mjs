// The Node.js side of node_runtime.cpp. Serves one request at a time until the launcher closes the channel.

import { receive, send } from './channel.mjs';
import { enableFinishedFeatures } from './features.mjs';
import { keepStandardStreamsBlocking } from './standard_streams.mjs';

keepStandardStreamsBlocking();
enableFinishedFeatures();
const { Component } = await import('./component.mjs');

const components = new Map();
let instance;

/** Each gives the answer's message and, optionally, its bytes. */
const requests = {
    async compile({ name }, binary) {
        return [{}, await Component.compile(binary, name)];
    },
    async load({ key }, compiled) {
        components.set(key, await Component.deserialize(compiled));
    },
    instantiate({ key, sandbox }) {
        instance = components.get(key).instantiate(sandbox);
    },
    call({ name, args }) {
        return [{ value: instance.call(name, args) }];
    },
    drop() {
        instance.drop();
        instance = undefined;
    },
};

function messagesOf(error) {
    return [String(error?.message ?? error), ...(error?.cause ? messagesOf(error.cause) : [])];
}

for (;;) {
    const [request, bytes] = receive();
    try {
        send(...((await requests[request.do](request, bytes)) ?? [{}]));
    } catch (error) {
        send({ error: messagesOf(error) });
    }
    // Finalizers run only when the event loop gets a turn.
    await new Promise(setImmediate);
}
