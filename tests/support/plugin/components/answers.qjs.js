// Answers every hook with what it was given and the plugin's custom configuration. The launcher's functions are
// globals here.

let result;

export function runPlugin(hook, arg, hookVersion) {
    outputDisplayText(`${hook} in QuickJS`, 0);
    result = JSON.stringify([hook, hookVersion, JSON.parse(arg).payload, JSON.parse(getCustomConfig())]);
    return 0;
}

export function getResult() {
    return result;
}
