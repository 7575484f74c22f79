;; Creates the instance "made" and answers null.
(component
  (import "create-instance"
    (func $create (param "id" string) (param "config" string) (result (result (error string)))))
  (core module $heap
    (memory (export "memory") 16)
    (func (export "realloc") (param i32 i32 i32 i32) (result i32) (i32.const 256))
    (data (i32.const 0) "\08\00\00\00\04\00\00\00null")
    (data (i32.const 16) "made")
    (data (i32.const 32) "{\"type\":\"client\",\"version\":\"latest\"}"))
  (core instance $heap (instantiate $heap))
  (alias core export $heap "memory" (core memory $memory))
  (alias core export $heap "realloc" (core func $realloc))
  (core func $create (canon lower (func $create) (memory $memory) (realloc $realloc)))
  (core module $main
    (import "host" "create" (func $create (param i32 i32 i32 i32 i32)))
    (func (export "run") (param i32 i32 i32 i32 i32) (result i32)
      (call $create (i32.const 16) (i32.const 4) (i32.const 32) (i32.const 36) (i32.const 128))
      (i32.const 0))
    (func (export "result") (result i32) (i32.const 0)))
  (core instance $main (instantiate $main (with "host" (instance (export "create" (func $create))))))
  (func (export "run-plugin") (param "hook" string) (param "arg" string) (param "version" u32) (result u32)
    (canon lift (core func $main "run") (memory $memory) (realloc $realloc)))
  (func (export "get-result") (result string) (canon lift (core func $main "result") (memory $memory))))
