(component (import "format-disk" (func)))
