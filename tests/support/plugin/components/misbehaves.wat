;; Does what the length of its argument says: 1 traps, 2 exits, 3 loops, and 4 traps in get-result.
(component
  (import "wasi:cli/exit@0.2.0" (instance $wasi (export "exit" (func (param "status" (result))))))
  (import "output-start-process" (func $announce))
  (core func $exit (canon lower (func $wasi "exit")))
  (core func $announce (canon lower (func $announce)))
  (core module $main
    (import "host" "exit" (func $exit (param i32)))
    (import "host" "announce" (func $announce))
    (memory (export "memory") 1)
    (func (export "realloc") (param i32 i32 i32 i32) (result i32) (i32.const 0))
    (func (export "run") (param i32 i32 i32) (param $length i32) (param i32) (result i32)
      (if (i32.eq (local.get $length) (i32.const 1)) (then unreachable))
      (if (i32.eq (local.get $length) (i32.const 2)) (then (call $exit (i32.const 0))))
      (if (i32.eq (local.get $length) (i32.const 3)) (then (call $announce) (loop (br 0))))
      (i32.const 1))
    (func (export "result") (result i32) unreachable))
  (core instance $main (instantiate $main
    (with "host" (instance (export "exit" (func $exit)) (export "announce" (func $announce))))))
  (alias core export $main "memory" (core memory $memory))
  (alias core export $main "realloc" (core func $realloc))
  (func (export "run-plugin") (param "hook" string) (param "arg" string) (param "version" u32) (result u32)
    (canon lift (core func $main "run") (memory $memory) (realloc $realloc)))
  (func (export "get-result") (result string) (canon lift (core func $main "result") (memory $memory))))
