// Appended to the program's script by the link (--post-js). At each wait the
// program's stack is unwound into a buffer of the Asyncify runtime, which
// emscripten's runtime allocates afresh at every wait and frees once the
// stack is wound back. Only one wait is ever under way, so one buffer,
// allocated at the first wait and kept, serves the whole run: nothing is
// allocated at a pass of the main loop.
(function keepOneUnwindBuffer() {
  if (typeof Asyncify !== "object" || typeof Asyncify.setDataHeader !== "function" ||
      typeof Asyncify.setDataRewindFunc !== "function") {
    return;
  }
  var kept = 0;
  Asyncify.allocateData = function () {
    if (!kept) {
      kept = _malloc(12 + Asyncify.StackSize);
      // The runtime frees the buffer when the stack is back: not this one.
      Module["_free"](0);  // binds _free to the program's free
      var free = _free;
      _free = function (pointer) {
        if (pointer !== kept) free(pointer);
      };
    }
    Asyncify.setDataHeader(kept, kept + 12, Asyncify.StackSize);
    Asyncify.setDataRewindFunc(kept);
    return kept;
  };
})();
