/*
 * Describes the JSON records of a wrapper command and a window size: a wrapper may leave out
 * `args`, which then stays empty, while a resolution needs both width and height.
 */
#include "game/launch_options.h"

#include "base/json/record.h"

namespace zorv::game {

json::Form<WrapperCommand> describe(json::Tag<WrapperCommand>) {
    return json::record("WrapperCommand",
                        json::required("cmd", &WrapperCommand::cmd),
                        json::defaulted("args", &WrapperCommand::args));
}

json::Form<WindowResolution> describe(json::Tag<WindowResolution>) {
    return json::record("WindowResolution",
                        json::required("width", &WindowResolution::width),
                        json::required("height", &WindowResolution::height));
}

} // namespace zorv::game
