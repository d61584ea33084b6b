// Result memory for large results: blocks in whole 2 MiB units, aligned so and advised to use
// huge pages, kept after their arrays die (the most recent, up to kPoolLimit bytes in all) so that
// the next result of the same size finds its pages mapped instead of having the kernel zero new
// ones as the workers first write them. Taken and given back with the interpreter lock held.
// A block shows its memory to numpy through __array_interface__ (the stable ABI of Python 3.10
// has no buffer protocol), and block() hands out the numpy array of its bytes.
#include "memory_pool.h"

#include <cstdlib>
#include <utility>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#endif

namespace seriesfilters::python {
namespace {

constexpr size_t kUnit = size_t{1} << 21;
constexpr size_t kPoolLimit = size_t{256} << 20;
std::vector<std::pair<void*, size_t>> pool;  // oldest first
size_t pooled = 0;

struct Block {
  PyObject_HEAD void* data;
  size_t size;
};

void* NewMemory(size_t size) {
  void* data = nullptr;
#if defined(__unix__) || defined(__APPLE__)
  if (posix_memalign(&data, kUnit, size) != 0) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(data, size, MADV_HUGEPAGE);
#endif
#else
  data = std::malloc(size);
#endif
  return data;
}

void BlockDealloc(PyObject* self) {
  Block* block = reinterpret_cast<Block*>(self);
  if (block->data != nullptr) {
    if (block->size <= kPoolLimit) {
      while (pooled + block->size > kPoolLimit) {
        std::free(pool.front().first);
        pooled -= pool.front().second;
        pool.erase(pool.begin());
      }
      pool.emplace_back(block->data, block->size);
      pooled += block->size;
    } else {
      std::free(block->data);
    }
  }
  PyTypeObject* type = Py_TYPE(self);
  auto free = reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free));
  free(self);
  Py_DECREF(type);
}

// __array_interface__: the block's bytes, writable, as numpy.asarray reads them.
PyObject* BlockInterface(PyObject* self, void*) {
  Block* block = reinterpret_cast<Block*>(self);
  return Py_BuildValue("{s:(n),s:s,s:(NO),s:i}", "shape", static_cast<Py_ssize_t>(block->size),
                       "typestr", "|u1", "data", PyLong_FromVoidPtr(block->data), Py_False,
                       "version", 3);
}

PyGetSetDef blockProperties[] = {
    {const_cast<char*>("__array_interface__"), BlockInterface, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr}};

PyType_Slot blockSlots[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(BlockDealloc)},
    {Py_tp_doc, const_cast<char*>("Result memory, given back to a pool when its arrays die.")},
    {Py_tp_getset, blockProperties},
    {0, nullptr}};
PyType_Spec blockSpec = {"seriesfilters._native.Block", sizeof(Block), 0, Py_TPFLAGS_DEFAULT,
                         blockSlots};
PyTypeObject* blockType = nullptr;
PyObject* asArray = nullptr;  // numpy.asarray

}  // namespace

bool InitMemoryPool() {
  blockType = reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&blockSpec));
  return blockType != nullptr;
}

PyObject* NewBlock(PyObject*, PyObject* argument) {
  Py_ssize_t asked = PyLong_AsSsize_t(argument);
  if (asked < 0) {
    if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, "a negative size");
    return nullptr;
  }
  size_t size = (static_cast<size_t>(asked) + kUnit - 1) / kUnit * kUnit;
  void* data = nullptr;
  for (size_t k = pool.size(); k-- > 0;) {
    if (pool[k].second == size) {
      data = pool[k].first;
      pooled -= size;
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
      break;
    }
  }
  if (data == nullptr && size > 0 && (data = NewMemory(size)) == nullptr) return PyErr_NoMemory();
  Block* result = PyObject_New(Block, blockType);
  if (result == nullptr) {
    if (data != nullptr) std::free(data);
    return nullptr;
  }
  result->data = data;
  result->size = size;
  if (asArray == nullptr) {
    PyObject* numpy = PyImport_ImportModule("numpy");
    asArray = numpy == nullptr ? nullptr : PyObject_GetAttrString(numpy, "asarray");
    Py_XDECREF(numpy);
  }
  PyObject* bytes =
      asArray == nullptr ? nullptr : PyObject_CallFunctionObjArgs(asArray, result, nullptr);
  Py_DECREF(result);  // the array holds it, and gives its memory back when it dies
  return bytes;
}

}  // namespace seriesfilters::python
