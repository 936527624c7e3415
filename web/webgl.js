// Runs before the program starts. SDL's renderer asks WebGL whether its
// render target is complete each time it draws into it, once a frame here (the
// world is drawn at the view's size into a texture, then scaled up). In a
// browser that question is a round trip that waits for the GPU to finish all
// it was given: it was most of the main thread's time per frame. A frame
// buffer that was complete with a texture attached stays complete while that
// same texture is attached (the game makes a new texture when the size
// changes), so the answer is remembered for that pair. SDL also attaches the
// texture again each time it draws into it; attaching the texture that is
// already attached changes nothing, so that call is left out.
(function () {
  ['WebGLRenderingContext', 'WebGL2RenderingContext'].forEach(function (name) {
    var proto = self[name] && self[name].prototype;
    if (!proto || proto.rockboreRemembersCompleteness) return;
    proto.rockboreRemembersCompleteness = true;
    var bound = new WeakMap();     // context -> the frame buffer bound now
    var attached = new WeakMap();  // frame buffer -> the texture on its first colour point
    var complete = new WeakMap();  // frame buffer -> the texture it was complete with
    var bind = proto.bindFramebuffer;
    var attach = proto.framebufferTexture2D;
    var check = proto.checkFramebufferStatus;
    proto.bindFramebuffer = function (target, fb) {
      bound.set(this, fb);
      return bind.call(this, target, fb);
    };
    proto.framebufferTexture2D = function (target, point, textarget, texture, level) {
      var fb = bound.get(this);
      if (fb) {
        var colour = point === this.COLOR_ATTACHMENT0 && level === 0 && textarget === this.TEXTURE_2D;
        if (colour && texture && attached.get(fb) === texture) return;  // already there
        if (colour) attached.set(fb, texture);
        else attached.delete(fb);
      }
      return attach.call(this, target, point, textarget, texture, level);
    };
    // A texture deleted while attached to the bound frame buffer comes off it.
    var remove = proto.deleteTexture;
    proto.deleteTexture = function (texture) {
      var fb = bound.get(this);
      if (fb && texture && attached.get(fb) === texture) attached.delete(fb);
      return remove.call(this, texture);
    };
    proto.checkFramebufferStatus = function (target) {
      var fb = bound.get(this);
      var texture = fb && attached.get(fb);
      if (texture && complete.get(fb) === texture) return this.FRAMEBUFFER_COMPLETE;
      var status = check.call(this, target);
      if (texture && status === this.FRAMEBUFFER_COMPLETE) complete.set(fb, texture);
      return status;
    };
  });
})();
