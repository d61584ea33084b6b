// The Python package's compiled path: filters float32 buffers through the library's exports and
// many-series functions, found by address in the libraries the package loaded, with the
// interpreter lock released and the lanes spread over threads. Arguments are checked by the
// package; this module checks only what keeps memory safe (formats, lengths, bounds).
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#endif

namespace {

// The parameter types of an export, in its order: I a 32-bit integer, F a float.
enum class Shape { I, II, FI, IF };

struct Kind {
  Shape shape;
  bool firstUnwritten;  // element 0 is left as the caller put it
  bool mayLeaveAll;     // an oscillator: a zero scale leaves the whole output untouched
  void* single = nullptr;
  void* many = nullptr;
};

// In the package's order: SuperSmoother, HighPass, UltimateSmoother, BandPass,
// CyberneticOscillator, LaguerreFilter, LaguerreOscillator, OneEuroFilter.
constexpr int kKinds = 8;
Kind kinds[kKinds] = {
    {Shape::I, false, false},  {Shape::I, false, false}, {Shape::I, false, false},
    {Shape::II, false, false}, {Shape::II, false, true}, {Shape::FI, true, false},
    {Shape::FI, false, true},  {Shape::IF, true, false},
};
bool bound = false;

union Param {
  int32_t i;
  float f;
};

using SingleI = void (*)(const float*, int32_t, int32_t, float*);
using SingleII = void (*)(const float*, int32_t, int32_t, int32_t, float*);
using SingleFI = void (*)(const float*, float, int32_t, int32_t, float*);
using SingleIF = void (*)(const float*, int32_t, float, int32_t, float*);
using ManyI = void (*)(int32_t, const float* const*, const int32_t*, const int32_t*, float* const*);
using ManyII = void (*)(int32_t, const float* const*, const int32_t*, const int32_t*,
                        const int32_t*, float* const*);
using ManyFI = void (*)(int32_t, const float* const*, const int32_t*, const float*, const int32_t*,
                        float* const*);
using ManyIF = void (*)(int32_t, const float* const*, const int32_t*, const int32_t*, const float*,
                        float* const*);

void callSingle(const Kind& kind, const float* x, Param p0, Param p1, int32_t n, float* y) {
  switch (kind.shape) {
    case Shape::I:
      reinterpret_cast<SingleI>(kind.single)(x, p0.i, n, y);
      break;
    case Shape::II:
      reinterpret_cast<SingleII>(kind.single)(x, p0.i, p1.i, n, y);
      break;
    case Shape::FI:
      reinterpret_cast<SingleFI>(kind.single)(x, p0.f, p1.i, n, y);
      break;
    case Shape::IF:
      reinterpret_cast<SingleIF>(kind.single)(x, p0.i, p1.f, n, y);
      break;
  }
}

// p0 and p1 point at the lanes' 32-bit parameters (p1 unused for one-parameter exports).
void callMany(const Kind& kind, int32_t lanes, const float* const* x, const int32_t* n,
              const void* p0, const void* p1, float* const* y) {
  switch (kind.shape) {
    case Shape::I:
      reinterpret_cast<ManyI>(kind.many)(lanes, x, n, static_cast<const int32_t*>(p0), y);
      break;
    case Shape::II:
      reinterpret_cast<ManyII>(kind.many)(lanes, x, n, static_cast<const int32_t*>(p0),
                                          static_cast<const int32_t*>(p1), y);
      break;
    case Shape::FI:
      reinterpret_cast<ManyFI>(kind.many)(lanes, x, n, static_cast<const float*>(p0),
                                          static_cast<const int32_t*>(p1), y);
      break;
    case Shape::IF:
      reinterpret_cast<ManyIF>(kind.many)(lanes, x, n, static_cast<const int32_t*>(p0),
                                          static_cast<const float*>(p1), y);
      break;
  }
}

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// Skips a lane's leading NaN (when asked), leaving NaN before its first number, and returns the
// count left for the export.
int32_t skipLeading(const float*& x, float*& y, int32_t n, bool skip) {
  if (n <= 0 || !skip || !std::isnan(x[0])) return n;
  int32_t first = 1;
  while (first < n && std::isnan(x[first])) ++first;
  std::fill(y, y + first, kNan);
  x += first;
  y += first;
  return n - first;
}

// NaN where the export will write nothing: an oscillator's whole output before the call (its
// input must then be elsewhere), element 0 after it.
void beforeCall(const Kind& kind, float* y, int32_t n) {
  if (kind.mayLeaveAll && n > 0) std::fill(y, y + n, kNan);
}
void afterCall(const Kind& kind, float* y, int32_t n) {
  if (kind.firstUnwritten && n > 0) y[0] = kNan;
}

// Rounds n doubles to the nearest floats into y (as a cast does), and returns y.
const float* toFloat(const double* x, int32_t n, float* y) {
  for (int32_t i = 0; i < n; ++i) y[i] = static_cast<float>(x[i]);
  return y;
}

// A buffer view that releases itself.
struct View {
  Py_buffer buffer{};
  bool held = false;
  ~View() {
    if (held) PyBuffer_Release(&buffer);
  }
  bool get(PyObject* object, int flags) {
    held = PyObject_GetBuffer(object, &buffer, flags) == 0;
    return held;
  }
  char format() const {
    const char* f = buffer.format ? buffer.format : "B";
    if (*f == '<' || *f == '=' || *f == '@') ++f;
    return f[1] == '\0' ? f[0] : '?';
  }
  // The bytes [low, high) that the view spans, relative to buf.
  void span(Py_ssize_t& low, Py_ssize_t& high) const {
    low = 0;
    high = buffer.itemsize;
    for (int d = 0; d < buffer.ndim; ++d) {
      Py_ssize_t extent = buffer.shape[d] - 1;
      if (buffer.shape[d] == 0) {
        high = low;
        return;
      }
      Py_ssize_t step = buffer.strides ? buffer.strides[d] : 0;
      if (step >= 0) {
        high += extent * step;
      } else {
        low += extent * step;
      }
    }
  }
};

PyObject* bind(PyObject*, PyObject* args) {
  PyObject* addresses;
  if (!PyArg_ParseTuple(args, "O!", &PyTuple_Type, &addresses)) return nullptr;
  if (PyTuple_GET_SIZE(addresses) != 2 * kKinds) {
    PyErr_SetString(PyExc_ValueError, "bind needs 16 addresses");
    return nullptr;
  }
  for (int k = 0; k < 2 * kKinds; ++k) {
    void* address = PyLong_AsVoidPtr(PyTuple_GET_ITEM(addresses, k));
    if (address == nullptr) {
      if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, "a null address");
      return nullptr;
    }
    (k < kKinds ? kinds[k].single : kinds[k - kKinds].many) = address;
  }
  bound = true;
  Py_RETURN_NONE;
}

bool readParam(const Kind& kind, int slot, PyObject* object, Param& param) {
  bool isFloat = (slot == 0 && kind.shape == Shape::FI) || (slot == 1 && kind.shape == Shape::IF);
  if (isFloat) {
    double value = PyFloat_AsDouble(object);
    if (value == -1.0 && PyErr_Occurred()) return false;
    param.f = static_cast<float>(value);
  } else {
    long value = PyLong_AsLong(object);
    if (value == -1 && PyErr_Occurred()) return false;
    if (value < INT32_MIN || value > INT32_MAX) {
      PyErr_SetString(PyExc_OverflowError, "a parameter outside 32 bits");
      return false;
    }
    param.i = static_cast<int32_t>(value);
  }
  return true;
}

bool kindOf(int index, const Kind*& kind) {
  if (!bound || index < 0 || index >= kKinds) {
    PyErr_SetString(PyExc_RuntimeError, "seriesfilters native module: not bound");
    return false;
  }
  kind = &kinds[index];
  return true;
}

// one(kind, x, out, p0, p1, skip): filters the 1-D float32 contiguous x into out, a new 1-D
// float32 array of the same length. Returns False, doing nothing, when x is not such an array.
PyObject* one(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
  if (nargs != 6) {
    PyErr_SetString(PyExc_TypeError, "one takes 6 arguments");
    return nullptr;
  }
  const Kind* kind;
  if (!kindOf(static_cast<int>(PyLong_AsLong(args[0])), kind)) return nullptr;
  View in, out;
  if (!in.get(args[1], PyBUF_RECORDS_RO)) {
    PyErr_Clear();
    Py_RETURN_FALSE;
  }
  char format = in.format();
  Py_ssize_t size = in.buffer.itemsize;
  bool suitable =
      in.buffer.ndim == 1 && ((format == 'f' && size == 4) || (format == 'd' && size == 8)) &&
      (in.buffer.shape[0] <= 1 || in.buffer.strides[0] == size) && in.buffer.shape[0] <= INT32_MAX;
  if (!suitable) Py_RETURN_FALSE;
  if (!out.get(args[2], PyBUF_C_CONTIGUOUS | PyBUF_FORMAT | PyBUF_WRITABLE)) return nullptr;
  if (out.buffer.len != 4 * in.buffer.shape[0] || out.format() != 'f') {
    PyErr_SetString(PyExc_ValueError, "out must be float32 of the input's length");
    return nullptr;
  }
  Param p0{}, p1{};
  if (!readParam(*kind, 0, args[3], p0)) return nullptr;
  if (kind->shape != Shape::I && !readParam(*kind, 1, args[4], p1)) return nullptr;
  int skip = PyObject_IsTrue(args[5]);
  if (skip < 0) return nullptr;

  const float* x = static_cast<const float*>(in.buffer.buf);
  float* y = static_cast<float*>(out.buffer.buf);
  int32_t n = static_cast<int32_t>(in.buffer.shape[0]);
  std::vector<float> scratch;  // an oscillator's input rounded to float32
  if (format == 'd') {         // rounded to float32 into the output and filtered in place
    const double* source = static_cast<const double*>(in.buffer.buf);
    if (kind->mayLeaveAll) {
      try {
        scratch.resize(n);
      } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
      }
    }
    x = toFloat(source, n, kind->mayLeaveAll ? scratch.data() : y);
  }
  auto run = [&] {
    int32_t count = skipLeading(x, y, n, skip != 0);
    beforeCall(*kind, y, count);
    callSingle(*kind, x, p0, p1, count, y);
    afterCall(*kind, y, count);
  };
  if (n < 4096) {  // releasing the lock costs more than filtering a short series
    run();
  } else {
    Py_BEGIN_ALLOW_THREADS;
    run();
    Py_END_ALLOW_THREADS;
  }
  Py_RETURN_TRUE;
}

struct Lanes {
  const Kind* kind;
  const char* x;
  char* y;
  const int64_t* xOffsets;  // in elements from x
  const int64_t* yOffsets;  // in floats from y
  int64_t xStep;            // elements from one of a lane's inputs to the next
  const int32_t* counts;
  const char* p0;
  const char* p1;
  bool skip;
  bool isDouble;  // x holds doubles, rounded into each lane's output before it is filtered
};

// Copies each lane's elements, step apart, into dst as floats (doubles rounded as a cast does),
// 64 elements of every lane at a time, so that neighbouring lanes (adjacent columns of a table)
// share the cache lines they are read from.
template <class T>
void gather(const char* base, const int64_t* offsets, int64_t step, const int32_t* counts,
            float* const* dst, Py_ssize_t size) {
  constexpr int32_t kTile = 64;
  int32_t longest = 0;
  for (Py_ssize_t k = 0; k < size; ++k) longest = std::max(longest, counts[k]);
  for (int32_t first = 0; first < longest; first += kTile) {
    for (Py_ssize_t k = 0; k < size; ++k) {
      const T* source = reinterpret_cast<const T*>(base) + offsets[k];
      int32_t end = std::min(counts[k], first + std::min(kTile, longest - first));
      for (int32_t t = first; t < end; ++t) dst[k][t] = static_cast<float>(source[t * step]);
    }
  }
}

// Filters lanes [first, last) through the many-series function, a chunk at a time; clears ok
// when it cannot obtain its scratch memory.
void runBlock(const Lanes& lanes, Py_ssize_t first, Py_ssize_t last, std::atomic<bool>* ok) {
  constexpr Py_ssize_t kChunk = 256;
  constexpr int64_t kScratch = 1 << 20;  // floats of scratch per chunk, beyond its first lane
  std::array<const float*, kChunk> x;
  std::array<float*, kChunk> y;
  std::array<int32_t, kChunk> n;
  std::array<float*, kChunk> gathered;
  // float64 or strided lanes are gathered into their outputs and filtered in place, an
  // oscillator's into scratch instead, since its output is filled with NaN first.
  bool gathers = lanes.isDouble || lanes.xStep != 1;
  bool copies = gathers && lanes.kind->mayLeaveAll;
  std::vector<float> scratch;
  for (Py_ssize_t start = first, size; start < last; start += size) {
    size = std::min(kChunk, last - start);
    if (copies) {
      int64_t total = 0;
      for (Py_ssize_t k = 0; k < size; ++k) {
        int64_t count = std::max<int32_t>(lanes.counts[start + k], 0);
        if (k > 0 && total + count > kScratch) {
          size = k;
          break;
        }
        total += count;
      }
      try {
        scratch.resize(total);
      } catch (const std::bad_alloc&) {
        *ok = false;
        return;
      }
    }
    int64_t used = 0;
    for (Py_ssize_t k = 0; k < size; ++k) {
      Py_ssize_t lane = start + k;
      y[k] = reinterpret_cast<float*>(lanes.y) + lanes.yOffsets[lane];
      if (copies) {
        gathered[k] = scratch.data() + used;
        used += std::max<int32_t>(lanes.counts[lane], 0);
      } else {
        gathered[k] = y[k];
      }
    }
    if (gathers && lanes.isDouble) {
      gather<double>(lanes.x, lanes.xOffsets + start, lanes.xStep, lanes.counts + start,
                     gathered.data(), size);
    } else if (gathers) {
      gather<float>(lanes.x, lanes.xOffsets + start, lanes.xStep, lanes.counts + start,
                    gathered.data(), size);
    }
    for (Py_ssize_t k = 0; k < size; ++k) {
      Py_ssize_t lane = start + k;
      x[k] = gathers ? gathered[k] : reinterpret_cast<const float*>(lanes.x) + lanes.xOffsets[lane];
      n[k] = skipLeading(x[k], y[k], lanes.counts[lane], lanes.skip);
      beforeCall(*lanes.kind, y[k], n[k]);
    }
    callMany(*lanes.kind, static_cast<int32_t>(size), x.data(), n.data(), lanes.p0 + 4 * start,
             lanes.p1 + 4 * start, y.data());
    for (Py_ssize_t k = 0; k < size; ++k) afterCall(*lanes.kind, y[k], n[k]);
  }
}

// Runs the lanes on `workers` threads (this one included), each given a block of lanes of about
// the same total length; a thread that cannot be started leaves its block to this one.
void runAll(const Lanes& lanes, Py_ssize_t laneCount, double total, long workers,
            std::atomic<bool>* ok) {
  try {
    std::vector<Py_ssize_t> bounds{0};
    double done = 0;
    for (Py_ssize_t lane = 0; lane < laneCount && workers > 1; ++lane) {
      done += std::max<int32_t>(lanes.counts[lane], 0) + 1.0;
      if (done * workers >= (total + laneCount) * static_cast<double>(bounds.size()) &&
          static_cast<long>(bounds.size()) < workers)
        bounds.push_back(lane + 1);
    }
    bounds.push_back(laneCount);
    std::vector<std::thread> threads;
    std::vector<size_t> leftOver;
    threads.reserve(bounds.size());
    leftOver.reserve(bounds.size());  // nothing is allocated once a thread runs
    for (size_t b = 1; b + 1 < bounds.size(); ++b) {
      try {
        threads.emplace_back(runBlock, std::cref(lanes), bounds[b], bounds[b + 1], ok);
      } catch (const std::system_error&) {
        leftOver.push_back(b);
      }
    }
    runBlock(lanes, bounds[0], bounds[1], ok);
    for (size_t b : leftOver) runBlock(lanes, bounds[b], bounds[b + 1], ok);
    for (auto& thread : threads) thread.join();
  } catch (const std::bad_alloc&) {
    *ok = false;
  }
}

bool checkLaneArray(const View& view, char format, Py_ssize_t itemsize, Py_ssize_t lanes,
                    const char* name) {
  char got = view.format();
  bool formatOk = format == 'q' ? (got == 'q' || got == 'l') && view.buffer.itemsize == 8
                                : got == format && view.buffer.itemsize == itemsize;
  if (!formatOk || view.buffer.ndim != 1 || view.buffer.shape[0] != lanes) {
    PyErr_Format(PyExc_ValueError, "%s: one contiguous element per lane of the right type", name);
    return false;
  }
  return true;
}

// many(kind, x, x_offsets, counts, out, out_offsets, p0, p1, skip, workers, x_step): lane i
// filters the counts[i] elements at x + x_offsets[i], x_step apart, into out + out_offsets[i],
// with the lanes' parameters p0[i] and p1[i] (int32 or float32 arrays; p1 may be p0 for
// one-parameter exports), on `workers` threads, each given a block of lanes of about the same
// total length.
PyObject* many(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
  if (nargs != 11) {
    PyErr_SetString(PyExc_TypeError, "many takes 11 arguments");
    return nullptr;
  }
  const Kind* kind;
  if (!kindOf(static_cast<int>(PyLong_AsLong(args[0])), kind)) return nullptr;
  View x, xOffsets, counts, y, yOffsets, p0, p1;
  if (!x.get(args[1], PyBUF_RECORDS_RO) ||
      !xOffsets.get(args[2], PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) ||
      !counts.get(args[3], PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) || !y.get(args[4], PyBUF_RECORDS) ||
      !yOffsets.get(args[5], PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) ||
      !p0.get(args[6], PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) ||
      !p1.get(args[7], PyBUF_C_CONTIGUOUS | PyBUF_FORMAT))
    return nullptr;
  int skip = PyObject_IsTrue(args[8]);
  long workers = PyLong_AsLong(args[9]);
  long long xStep = PyLong_AsLongLong(args[10]);
  if (skip < 0 || PyErr_Occurred()) return nullptr;
  if (xStep < 1) {
    PyErr_SetString(PyExc_ValueError, "x_step must be positive");
    return nullptr;
  }
  bool isDouble = x.format() == 'd' && x.buffer.itemsize == 8;
  bool isFloat = x.format() == 'f' && x.buffer.itemsize == 4;
  if (!(isDouble || isFloat) || y.format() != 'f' || y.buffer.itemsize != 4) {
    PyErr_SetString(PyExc_ValueError, "x must be float32 or float64 and out float32");
    return nullptr;
  }
  Py_ssize_t laneCount = counts.buffer.ndim == 1 ? counts.buffer.shape[0] : -1;
  bool f0 = kind->shape == Shape::FI, f1 = kind->shape == Shape::IF;
  if (laneCount < 0 || laneCount > INT32_MAX ||
      !checkLaneArray(counts, 'i', 4, laneCount, "counts") ||
      !checkLaneArray(xOffsets, 'q', 8, laneCount, "x_offsets") ||
      !checkLaneArray(yOffsets, 'q', 8, laneCount, "out_offsets") ||
      !checkLaneArray(p0, f0 ? 'f' : 'i', 4, laneCount, "p0") ||
      !checkLaneArray(p1, f1 ? 'f' : 'i', 4, laneCount, "p1"))
    return nullptr;

  Lanes lanes{kind,
              static_cast<const char*>(x.buffer.buf),
              static_cast<char*>(y.buffer.buf),
              static_cast<const int64_t*>(xOffsets.buffer.buf),
              static_cast<const int64_t*>(yOffsets.buffer.buf),
              static_cast<int64_t>(xStep),
              static_cast<const int32_t*>(counts.buffer.buf),
              static_cast<const char*>(p0.buffer.buf),
              static_cast<const char*>(p1.buffer.buf),
              skip != 0,
              isDouble};
  // Every lane must lie inside its buffers.
  Py_ssize_t xLow, xHigh, yLow, yHigh;
  x.span(xLow, xHigh);
  y.span(yLow, yHigh);
  double total = 0;
  for (Py_ssize_t lane = 0; lane < laneCount; ++lane) {
    int64_t n = std::max<int32_t>(lanes.counts[lane], 0);
    int64_t item = x.buffer.itemsize;
    int64_t xs = lanes.xOffsets[lane] * item, ys = lanes.yOffsets[lane] * 4;
    int64_t xEnd = xs + ((n - 1) * lanes.xStep + 1) * item;
    if (n > 0 && (xs < xLow || xEnd > xHigh || ys < yLow || ys + 4 * n > yHigh)) {
      PyErr_Format(PyExc_IndexError, "lane %zd lies outside its buffers", lane);
      return nullptr;
    }
    total += static_cast<double>(n);
  }

  workers = std::clamp<long>(workers, 1, std::max<Py_ssize_t>(laneCount, 1));
  std::atomic<bool> ok{true};
  Py_BEGIN_ALLOW_THREADS;
  runAll(lanes, laneCount, total, workers, &ok);
  Py_END_ALLOW_THREADS;
  if (!ok) return PyErr_NoMemory();
  Py_RETURN_NONE;
}

// Result memory for large results: blocks in whole 2 MiB units, aligned so and advised to use
// huge pages, kept after their arrays die (the most recent, up to kPoolLimit bytes in all) so that
// the next result of the same size finds its pages mapped instead of having the kernel zero new
// ones as the workers first write them. Taken and given back with the interpreter lock held.
constexpr size_t kUnit = size_t{1} << 21;
constexpr size_t kPoolLimit = size_t{256} << 20;
std::vector<std::pair<void*, size_t>> pool;  // oldest first
size_t pooled = 0;

struct Block {
  PyObject_HEAD void* data;
  size_t size;
};

void* newMemory(size_t size) {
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

void blockDealloc(PyObject* self) {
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

int blockGetBuffer(PyObject* self, Py_buffer* view, int flags) {
  Block* block = reinterpret_cast<Block*>(self);
  return PyBuffer_FillInfo(view, self, block->data, static_cast<Py_ssize_t>(block->size), 0, flags);
}

PyType_Slot blockSlots[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(blockDealloc)},
    {Py_tp_doc, const_cast<char*>("Result memory, given back to a pool when its arrays die.")},
    {Py_bf_getbuffer, reinterpret_cast<void*>(blockGetBuffer)},
    {0, nullptr}};
PyType_Spec blockSpec = {"seriesfilters._native.Block", sizeof(Block), 0, Py_TPFLAGS_DEFAULT,
                         blockSlots};
PyTypeObject* blockType = nullptr;

// block(size): writable memory of at least size bytes, from the pool when it holds a block of
// that many units.
PyObject* block(PyObject*, PyObject* argument) {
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
  if (data == nullptr && size > 0 && (data = newMemory(size)) == nullptr) return PyErr_NoMemory();
  Block* result = PyObject_New(Block, blockType);
  if (result == nullptr) {
    if (data != nullptr) std::free(data);
    return nullptr;
  }
  result->data = data;
  result->size = size;
  return reinterpret_cast<PyObject*>(result);
}

PyMethodDef methods[] = {
    {"block", block, METH_O, "block(size): writable result memory of at least size bytes."},
    {"bind", bind, METH_VARARGS, "bind(addresses): the exports' and many-series functions."},
    {"one", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(one)), METH_FASTCALL,
     "one(kind, x, out, p0, p1, skip): one float32 series."},
    {"many", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(many)), METH_FASTCALL,
     "many(kind, x, x_offsets, counts, out, out_offsets, p0, p1, skip, workers, x_step)."},
    {nullptr, nullptr, 0, nullptr}};

PyModuleDef moduleDef = {PyModuleDef_HEAD_INIT,
                         "_native",
                         "The compiled path of the seriesfilters package.",
                         -1,
                         methods,
                         nullptr,
                         nullptr,
                         nullptr,
                         nullptr};

}  // namespace

PyMODINIT_FUNC PyInit__native(void) {
  blockType = reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&blockSpec));
  if (blockType == nullptr) return nullptr;
  return PyModule_Create(&moduleDef);
}
