// A library for the tests to load from its bytes.
extern "C" int zorv_probe_answer() {
    return 42;
}
