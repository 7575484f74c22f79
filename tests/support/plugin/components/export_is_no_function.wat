(component (instance $empty) (export "get-result" (instance $empty)))
