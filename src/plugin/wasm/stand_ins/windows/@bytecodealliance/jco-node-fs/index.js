// On Windows the file system shim's native helper takes any advice about a file, answers that it was taken and
// does nothing. It needs libraries that not every Windows has, so the Windows runtime carries this instead.
'use strict';

module.exports.fadvise = function fadvise() {};
