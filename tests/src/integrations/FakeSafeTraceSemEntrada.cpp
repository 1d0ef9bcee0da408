// A library in the traceability library's place that lacks its entry point.
extern "C" __attribute__((visibility("default"))) int versaoBiblioteca() { return 1; }
