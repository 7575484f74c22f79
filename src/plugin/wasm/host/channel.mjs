// A frame is two 32-bit little-endian sizes, a JSON message, and bytes that go with it. Reads and writes
// block, since a guest's imports must answer before they return.

import { readSync, writeSync } from 'node:fs';

const channel = 3;
const noBytes = Buffer.alloc(0);

function read(size) {
    const bytes = Buffer.allocUnsafe(size);
    for (let done = 0; done < size; ) {
        const count = readSync(channel, bytes, done, size - done);
        if (count === 0) process.exit();
        done += count;
    }
    return bytes;
}

export function writeAll(descriptor, bytes) {
    for (let done = 0; done < bytes.length; ) done += writeSync(descriptor, bytes, done);
}

export function receive() {
    const sizes = read(8);
    return [JSON.parse(read(sizes.readUInt32LE(0))), read(sizes.readUInt32LE(4))];
}

export function send(message, bytes = noBytes) {
    const text = Buffer.from(JSON.stringify(message));
    const sizes = Buffer.alloc(8);
    sizes.writeUInt32LE(text.length, 0);
    sizes.writeUInt32LE(bytes.length, 4);
    writeAll(channel, Buffer.concat([sizes, text, bytes]));
}

/** Has the launcher run one of its functions, and gives the outcome as the transpiled bindings take it. */
export function callLauncher(name, args) {
    send({ import: name, args });
    const [answer, bytes] = receive();
    if ('error' in answer) return { tag: 'err', val: answer.error };
    return 'value' in answer ? answer.value : bytes;
}
