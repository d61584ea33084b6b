// Result memory for large results, kept after its arrays die so that the next result of the same
// size finds its pages mapped (see memory_pool.cpp).
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

namespace seriesfilters::python {

// Creates the type of the blocks; false with a Python error set when it cannot.
bool InitMemoryPool();

// block(size): a numpy uint8 array of at least size writable bytes, from the pool when it holds a
// block of that many units. Called with the interpreter lock held.
PyObject* NewBlock(PyObject* module, PyObject* size);

}  // namespace seriesfilters::python
