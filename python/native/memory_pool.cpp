// Result memory for large results: blocks in whole 2 MiB units, aligned so and advised to use
// huge pages, kept after their arrays die (the most recent, up to kPoolLimit bytes in all) so that
// the next result of the same size finds its pages mapped instead of having the kernel zero new
// ones as the workers first write them. Taken and given back with the interpreter lock held.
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
  type->tp_free(self);
  Py_DECREF(type);
}

int BlockGetBuffer(PyObject* self, Py_buffer* view, int flags) {
  Block* block = reinterpret_cast<Block*>(self);
  return PyBuffer_FillInfo(view, self, block->data, static_cast<Py_ssize_t>(block->size), 0, flags);
}

PyType_Slot blockSlots[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(BlockDealloc)},
    {Py_tp_doc, const_cast<char*>("Result memory, given back to a pool when its arrays die.")},
    {Py_bf_getbuffer, reinterpret_cast<void*>(BlockGetBuffer)},
    {0, nullptr}};
PyType_Spec blockSpec = {"seriesfilters._native.Block", sizeof(Block), 0, Py_TPFLAGS_DEFAULT,
                         blockSlots};
PyTypeObject* blockType = nullptr;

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
  return reinterpret_cast<PyObject*>(result);
}

}  // namespace seriesfilters::python
