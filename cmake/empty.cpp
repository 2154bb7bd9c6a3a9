// The shared module is the static module library, whole.
