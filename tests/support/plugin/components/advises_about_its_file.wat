;; Opens its own plugin.wasm through the root folder, gives advice about reading it, and answers every hook with
;; the plugin's custom configuration. It traps where a step fails.
(component
  (import "get-plugin-dir" (func $plugin-dir (result string)))
  (import "get-custom-config" (func $config (result (option string))))
  (import "wasi:filesystem/types@0.2.6" (instance $types
    (export "descriptor" (type $descriptor (sub resource)))
    (type $error-code (enum "access" "would-block" "already" "bad-descriptor" "busy" "deadlock" "quota" "exist"
      "file-too-large" "illegal-byte-sequence" "in-progress" "interrupted" "invalid" "io" "is-directory" "loop"
      "too-many-links" "message-size" "name-too-long" "no-device" "no-entry" "no-lock" "insufficient-memory"
      "insufficient-space" "not-directory" "not-empty" "not-recoverable" "unsupported" "no-tty" "no-such-device"
      "overflow" "not-permitted" "pipe" "read-only" "invalid-seek" "text-file-busy" "cross-device"))
    (export "error-code" (type $error (eq $error-code)))
    (type $advice (enum "normal" "sequential" "random" "will-need" "dont-need" "no-reuse"))
    (export "advice" (type $advice-type (eq $advice)))
    (type $path-flags (flags "symlink-follow"))
    (export "path-flags" (type $path-flags-type (eq $path-flags)))
    (type $open-flags (flags "create" "directory" "exclusive" "truncate"))
    (export "open-flags" (type $open-flags-type (eq $open-flags)))
    (type $descriptor-flags (flags "read" "write" "file-integrity-sync" "data-integrity-sync"
      "requested-write-sync" "mutate-directory"))
    (export "descriptor-flags" (type $descriptor-flags-type (eq $descriptor-flags)))
    (export "[method]descriptor.open-at" (func (param "self" (borrow $descriptor))
      (param "path-flags" $path-flags-type) (param "path" string) (param "open-flags" $open-flags-type)
      (param "flags" $descriptor-flags-type) (result (result (own $descriptor) (error $error)))))
    (export "[method]descriptor.advise" (func (param "self" (borrow $descriptor)) (param "offset" u64)
      (param "length" u64) (param "advice" $advice-type) (result (result (error $error)))))))
  (alias export $types "descriptor" (type $descriptor))
  (import "wasi:filesystem/preopens@0.2.6" (instance $preopens
    (alias outer 1 $descriptor (type $outer))
    (export "descriptor" (type $preopened (eq $outer)))
    (export "get-directories" (func (result (list (tuple (own $preopened) string)))))))
  (core module $heap
    (memory (export "memory") 16)
    (global $free (mut i32) (i32.const 128))
    (func (export "realloc") (param i32 i32) (param $align i32) (param $size i32) (result i32)
      (local $start i32)
      (local.set $start (i32.and (i32.add (global.get $free) (i32.sub (local.get $align) (i32.const 1)))
                                 (i32.sub (i32.const 0) (local.get $align))))
      (global.set $free (i32.add (local.get $start) (local.get $size)))
      (local.get $start))
    (data (i32.const 80) "plugin.wasm"))
  (core instance $heap (instantiate $heap))
  (alias core export $heap "memory" (core memory $memory))
  (alias core export $heap "realloc" (core func $realloc))
  (core func $plugin-dir (canon lower (func $plugin-dir) (memory $memory) (realloc $realloc)))
  (core func $config (canon lower (func $config) (memory $memory) (realloc $realloc)))
  (core func $directories
    (canon lower (func $preopens "get-directories") (memory $memory) (realloc $realloc)))
  (core func $open-at
    (canon lower (func $types "[method]descriptor.open-at") (memory $memory) (realloc $realloc)))
  (core func $advise (canon lower (func $types "[method]descriptor.advise") (memory $memory)))
  (core module $main
    (import "host" "memory" (memory 1))
    (import "host" "plugin-dir" (func $plugin-dir (param i32)))
    (import "host" "config" (func $config (param i32)))
    (import "host" "directories" (func $directories (param i32)))
    (import "host" "open-at" (func $open-at (param i32 i32 i32 i32 i32 i32 i32)))
    (import "host" "advise" (func $advise (param i32 i64 i64 i32 i32)))
    ;; Opens `path` under the folder `at`, for reading, and gives the new descriptor.
    (func $open (param $at i32) (param $path i32) (param $length i32) (result i32)
      (call $open-at (local.get $at) (i32.const 0) (local.get $path) (local.get $length) (i32.const 0)
                     (i32.const 1) (i32.const 48))
      (if (i32.load8_u (i32.const 48)) (then unreachable))
      (i32.load (i32.const 52)))
    (func (export "run") (param i32 i32 i32 i32 i32) (result i32)
      (local $root i32) (local $skipped i32) (local $folder i32) (local $file i32)
      ;; The plugin's folder is below the first folder offered, whose name it begins with.
      (call $plugin-dir (i32.const 16))
      (call $directories (i32.const 32))
      (local.set $root (i32.load (i32.load (i32.const 32))))
      (local.set $skipped (i32.load offset=8 (i32.load (i32.const 32))))
      (local.set $folder (call $open (local.get $root)
        (i32.add (i32.load (i32.const 16)) (local.get $skipped))
        (i32.sub (i32.load (i32.const 20)) (local.get $skipped))))
      (local.set $file (call $open (local.get $folder) (i32.const 80) (i32.const 11)))
      (call $advise (local.get $file) (i64.const 0) (i64.const 0) (i32.const 1) (i32.const 64))
      (if (i32.load8_u (i32.const 64)) (then unreachable))
      (call $config (i32.const 0))
      (i32.const 0))
    ;; The option's string follows its tag.
    (func (export "result") (result i32) (i32.const 4)))
  (core instance $main (instantiate $main (with "host" (instance
    (export "memory" (memory $memory))
    (export "plugin-dir" (func $plugin-dir))
    (export "config" (func $config))
    (export "directories" (func $directories))
    (export "open-at" (func $open-at))
    (export "advise" (func $advise))))))
  (func (export "run-plugin") (param "hook" string) (param "arg" string) (param "version" u32) (result u32)
    (canon lift (core func $main "run") (memory $memory) (realloc $realloc)))
  (func (export "get-result") (result string) (canon lift (core func $main "result") (memory $memory))))
