(component
  (core module $main
    (memory (export "memory") 1)
    (func (export "zero") (result i32) (i32.const 0)))
  (core instance $main (instantiate $main))
  (alias core export $main "memory" (core memory $memory))
  (func (export "get-result") (result string) (canon lift (core func $main "zero") (memory $memory)))
  (func (export "run-plugin") (result u32) (canon lift (core func $main "zero"))))
