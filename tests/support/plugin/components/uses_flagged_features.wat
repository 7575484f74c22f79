;; Answers like answers_its_config.wat, with finished features that Node.js 20 keeps behind flags: an extended
;; constant expression and relaxed SIMD.
(component
  (import "get-custom-config" (func $config (result (option string))))
  (core module $heap
    (memory (export "memory") 16)
    (global $free (mut i32) (i32.add (i32.const 8) (i32.const 8)))
    (func (export "realloc") (param i32 i32 i32) (param $size i32) (result i32)
      (global.get $free)
      (global.set $free (i32.add (global.get $free) (local.get $size)))))
  (core instance $heap (instantiate $heap))
  (alias core export $heap "memory" (core memory $memory))
  (alias core export $heap "realloc" (core func $realloc))
  (core func $config (canon lower (func $config) (memory $memory) (realloc $realloc)))
  (core module $main
    (import "host" "config" (func $config (param i32)))
    (func (export "run") (param i32 i32 i32 i32 i32) (result i32)
      (drop (i8x16.relaxed_swizzle (v128.const i64x2 0 0) (v128.const i64x2 0 0)))
      (call $config (i32.const 0))
      (i32.const 0))
    ;; The option's string follows its tag.
    (func (export "result") (result i32) (i32.const 4)))
  (core instance $main (instantiate $main (with "host" (instance (export "config" (func $config))))))
  (func (export "run-plugin") (param "hook" string) (param "arg" string) (param "version" u32) (result u32)
    (canon lift (core func $main "run") (memory $memory) (realloc $realloc)))
  (func (export "get-result") (result string) (canon lift (core func $main "result") (memory $memory))))
