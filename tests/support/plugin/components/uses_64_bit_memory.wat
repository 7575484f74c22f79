;; Valid, but Node.js 20 keeps 64-bit memories behind a flag, and its implementation of them is unfinished.
(component
  (core module $wide (memory i64 1))
  (core instance (instantiate $wide)))
