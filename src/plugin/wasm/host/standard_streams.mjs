import { Writable } from 'node:stream';

import { writeAll } from './channel.mjs';

function blockingStream(descriptor) {
    return new Writable({
        write(bytes, _, done) {
            try {
                writeAll(descriptor, bytes);
            } catch {
                // The launcher may have no such stream, which is no reason for a hook to fail.
            }
            done();
        },
    });
}

/**
 * Node's own streams would make the pipes that we share with the launcher non-blocking, for the launcher too,
 * and would hold back output while a guest runs. Importing `node:process` creates them, so this comes first.
 */
export function keepStandardStreamsBlocking() {
    Object.defineProperties(process, {
        stdin: { value: undefined },
        stdout: { value: blockingStream(1) },
        stderr: { value: blockingStream(2) },
    });
}
