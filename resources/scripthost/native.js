// Runs in every script environment after the native modules are registered and before the game's
// entry module: it checks that they are all there, so that a missing one fails here by name rather
// than later as an undefined value.
'use strict';
(function () {
    const expected = ['sqlite', 'Random', 'vector', 'pathFinder', 'OutFileStream', 'fs', 'filter', 'lzma'];
    if (typeof native !== 'object' || native === null) throw new Error('scripthost: the native modules are missing');
    const missing = expected.filter((name) => native[name] === undefined);
    if (missing.length > 0) throw new Error('scripthost: native modules missing: ' + missing.join(', '));
})();
