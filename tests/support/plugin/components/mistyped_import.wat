(component (import "get-pointer-width" (func (result u64))))
