// Answers `custom_action` with the value of its payload, a script that has everything in this file in scope.
// What the script throws is the hook's error.

import getCustomConfig from 'get-custom-config';
import getPersistentState from 'get-persistent-state';
import setPersistentState from 'set-persistent-state';
import getDataDir from 'get-data-dir';
import getConfigDir from 'get-config-dir';
import getPluginDir from 'get-plugin-dir';
import getCurrentDir from 'get-current-dir';
import getHomeDir from 'get-home-dir';
import getOsString from 'get-os-string';
import getArchString from 'get-arch-string';
import getPointerWidth from 'get-pointer-width';
import updateHardlink from 'update-hardlink';
import updateLink from 'update-link';
import runCommand from 'run-command';
import getInstances from 'get-instances';
import getTemplates from 'get-templates';
import getInstanceDir from 'get-instance-dir';
import createInstance from 'create-instance';
import createTemplate from 'create-template';
import launchInstance from 'launch-instance';
import downloadBytes from 'download-bytes';
import downloadText from 'download-text';
import downloadFile from 'download-file';
import downloadFiles from 'download-files';
import outputDisplayText from 'output-display-text';
import outputDisplayMessage from 'output-display-message';
import outputStartProcess from 'output-start-process';
import outputEndProcess from 'output-end-process';
import outputStartSection from 'output-start-section';
import outputEndSection from 'output-end-section';
import { getArguments, getEnvironment } from 'wasi:cli/environment@0.2.12';
import { getDirectories } from 'wasi:filesystem/preopens@0.2.12';
import { instanceNetwork } from 'wasi:sockets/instance-network@0.2.12';
import { resolveAddresses } from 'wasi:sockets/ip-name-lookup@0.2.12';
import { createTcpSocket } from 'wasi:sockets/tcp-create-socket@0.2.12';

let status = 0;
let result;
let memory = 0;

const encode = (text) => new TextEncoder().encode(text);
const decode = (bytes) => new TextDecoder().decode(bytes);

function failureOf(work) {
    try {
        work();
        return 'no failure';
    } catch (error) {
        return error.payload;
    }
}

/** Leaves the file open, by keeping what would close it. */
function writeFile(path, text) {
    const [[root, name]] = getDirectories();
    globalThis.file = root.openAt({}, path.slice(name.length), { create: true }, { write: true });
    file.write(encode(text), 0n);
}

function exchangeOverTcp(port, request) {
    const socket = createTcpSocket('ipv4');
    socket.startConnect(instanceNetwork(), { tag: 'ipv4', val: { address: [127, 0, 0, 1], port } });
    socket.subscribe().block();
    const [input, output] = socket.finishConnect();
    output.blockingWriteAndFlush(encode(request));
    return decode(input.blockingRead(1000n));
}

export async function runPlugin(hook, arg, hookVersion) {
    try {
        const value = await eval(JSON.parse(arg).payload);
        result ??= JSON.stringify(value ?? null);
        return status;
    } catch (error) {
        result = String(error.payload ?? error);
        return 1;
    }
}

export function getResult() {
    return result;
}
