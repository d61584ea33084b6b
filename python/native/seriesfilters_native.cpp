// The Python package's compiled path: filters float32 and float64 buffers through the library's
// exports and many-series functions, found by address in the libraries the package loaded, with
// the interpreter lock released and the lanes spread over threads. Its table of exports is made
// from the export list (export_list.h, written from the catalogue), so each export's parameter
// types and unwritten elements come from there. Arguments are checked by the package; this module
// checks only what keeps memory safe (formats, lengths, bounds) and, on the fast path, what makes
// a call suitable for it. With NaN elements taken as gaps it calls <Name>SkipNaN and
// <Name>ManySkipNaN instead, and one float64 series goes to <Name>FromDouble or
// <Name>SkipNaNFromDouble. It also takes a stream's bar, and a bank's tick, to the companion
// library, without ctypes' conversions.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "export_list.h"
#include "lane_loops.h"
#include "memory_pool.h"
#include "seriesfilters.h"
#include "seriesfilters_bank.h"
#include "seriesfilters_stream.h"

namespace {

namespace catalogue = seriesfilters::catalogue;
constexpr int kMostParameters = catalogue::kMostParameters;

// One parameter as the export takes it.
union Param {
  int32_t i;
  float f;
};

template <class T>
T As(Param p) {
  if constexpr (std::is_same_v<T, float>) {
    return p.f;
  } else {
    return p.i;
  }
}

// Calls an export whose parameters have the given types, with p[0..] as its parameters (or its
// form that reads doubles, with Input double).
template <class Input, class... Types, size_t... I>
void CallOneWith(void* function, const Input* x, const Param* p, int32_t n, float* y,
                 std::index_sequence<I...>) {
  using Export = void(SERIESFILTERS_CALL*)(const Input*, Types..., int32_t, float*);
  reinterpret_cast<Export>(function)(x, As<Types>(p[I])..., n, y);
}
template <class Input, class... Types>
void CallOne(void* function, const Input* x, const Param* p, int32_t n, float* y) {
  CallOneWith<Input, Types...>(function, x, p, n, y, std::index_sequence_for<Types...>{});
}

// Calls a many-series function, p[k] pointing at the lanes' values of parameter k.
template <class... Types, size_t... I>
void CallManyWith(void* function, int32_t lanes, const float* const* x, const int32_t* n,
                  const char* const* p, float* const* y, std::index_sequence<I...>) {
  using Many = void(SERIESFILTERS_CALL*)(int32_t, const float* const*, const int32_t*,
                                         const Types*..., float* const*);
  reinterpret_cast<Many>(function)(lanes, x, n, reinterpret_cast<const Types*>(p[I])..., y);
}
template <class... Types>
void CallMany(void* function, int32_t lanes, const float* const* x, const int32_t* n,
              const char* const* p, float* const* y) {
  CallManyWith<Types...>(function, lanes, x, n, p, y, std::index_sequence_for<Types...>{});
}

// What the module knows of one export: from the export list, and the addresses given by bind.
struct Export {
  int parameterCount;
  std::array<bool, kMostParameters> isFloat;
  bool firstUnwritten;  // element 0 is left as the caller put it
  bool mayLeaveAll;     // an oscillator: a zero scale leaves the whole output untouched
  void (*callOne)(void*, const float*, const Param*, int32_t, float*);
  void (*callOneDouble)(void*, const double*, const Param*, int32_t, float*);
  void (*callMany)(void*, int32_t, const float* const*, const int32_t*, const char* const*,
                   float* const*);
  void* one = nullptr;
  void* many = nullptr;
  void* oneSkip = nullptr;        // <Name>SkipNaN: NaN elements are gaps
  void* manySkip = nullptr;       // <Name>ManySkipNaN
  void* oneDouble = nullptr;      // <Name>FromDouble: float64 input, rounded as it is read
  void* oneSkipDouble = nullptr;  // <Name>SkipNaNFromDouble
};

template <class... Types>
Export MakeExport(int32_t ordinal) {
  static_assert(sizeof...(Types) <= kMostParameters);
  const catalogue::Filter& filter = catalogue::FilterOf(ordinal);
  Export entry{};
  entry.parameterCount = static_cast<int>(sizeof...(Types));
  entry.isFloat = {std::is_same_v<Types, float>...};
  entry.firstUnwritten = filter.unwritten == catalogue::Unwritten::kFirst;
  entry.mayLeaveAll = filter.unwritten == catalogue::Unwritten::kAllWhenScaleZero;
  entry.callOne = &CallOne<float, Types...>;
  entry.callOneDouble = &CallOne<double, Types...>;
  entry.callMany = &CallMany<Types...>;
  return entry;
}

#define SERIESFILTERS_PARAMETER_TYPE(Type, name) Type
#define SERIESFILTERS_EXPORT_ENTRY(ordinal, Name, ...) \
  MakeExport<SERIESFILTERS_EACH_PARAMETER(SERIESFILTERS_PARAMETER_TYPE, __VA_ARGS__)>(ordinal),
// In ordinal order: exports[k] is ordinal k + 1.
Export exports[] = {SERIESFILTERS_EXPORTS(SERIESFILTERS_EXPORT_ENTRY)};
#undef SERIESFILTERS_EXPORT_ENTRY
#undef SERIESFILTERS_PARAMETER_TYPE
constexpr int kExportCount = catalogue::kFilterCount;
static_assert(sizeof exports / sizeof exports[0] == kExportCount);

// ExportOf takes exports[ordinal - 1]: the export list must run by ordinal, 1, 2, 3, ...
#define SERIESFILTERS_EXPORT_ORDINAL(ordinal, ...) ordinal,
constexpr int32_t kOrdinals[] = {SERIESFILTERS_EXPORTS(SERIESFILTERS_EXPORT_ORDINAL)};
#undef SERIESFILTERS_EXPORT_ORDINAL
constexpr bool RunsByOrdinal() {
  for (int k = 0; k < kExportCount; ++k) {
    if (kOrdinals[k] != k + 1) return false;
  }
  return true;
}
static_assert(RunsByOrdinal(), "the export list is not in ordinal order");

bool bound = false;
PyObject* arrayType = nullptr;  // numpy.ndarray
PyObject* newArray = nullptr;   // numpy.empty

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// NaN where the export will write nothing: for an oscillator, the whole output before the call
// (its input must then be elsewhere); otherwise after it, element 0, or with NaN taken as gaps
// (MarkGaps) the gaps and the first element that is not one.
void BeforeCall(const Export& entry, float* y, int32_t n) {
  if (entry.mayLeaveAll && n > 0) seriesfilters::python::FillNaN(y, n);
}
void AfterCall(const Export& entry, float* y, int32_t n, bool skip) {
  if (!skip && !entry.mayLeaveAll && entry.firstUnwritten && n > 0) y[0] = kNan;
}

// With NaN taken as gaps, after the call: the NaN at the lane's gaps (lane_loops.h), where the
// output was not filled with NaN before it.
template <class T>
void MarkGaps(const Export& entry, const T* source, int64_t step, float* y, int32_t n) {
  if (entry.mayLeaveAll) return;  // filled with NaN before the call
  seriesfilters::python::MarkGaps(source, step, y, n, entry.firstUnwritten);
}

// numpy's array object as numpy's C API lays it out for every compiled extension
// (PyArrayObject_fields, the same in numpy 1.x and 2.x). The stable ABI of Python 3.10 has no
// buffer protocol, so the module reads an array's address, shape and strides from here; bind
// checks this reading against numpy's own __array_interface__ before anything relies on it.
struct NumpyArray {
  PyObject_HEAD char* data;
  int nd;
  Py_ssize_t* dimensions;
  Py_ssize_t* strides;
  PyObject* base;
  PyObject* descr;
  int flags;
};
constexpr int kCContiguous = 0x0001;  // NPY_ARRAY_C_CONTIGUOUS
constexpr int kWriteable = 0x0400;    // NPY_ARRAY_WRITEABLE

// The element types the module takes, and their numpy dtypes, given by bind.
enum class Kind { kFloat32, kFloat64, kInt32, kInt64, kBool, kOther };
constexpr int kKinds = static_cast<int>(Kind::kOther);
constexpr Py_ssize_t kItemSize[kKinds] = {4, 8, 4, 8, 1};
std::array<PyObject*, kKinds> dtypes{};
constexpr const char* kDtypeNames[kKinds] = {"float32", "float64", "int32", "int64", "bool"};

Kind KindOf(PyObject* descr) {
  for (int k = 0; k < kKinds; ++k) {
    if (descr == dtypes[k]) return static_cast<Kind>(k);
  }
  // A dtype made apart from numpy's own instances (unpickled, say) that equals one of them.
  for (int k = 0; k < kKinds; ++k) {
    int equal = dtypes[k] == nullptr ? 0 : PyObject_RichCompareBool(descr, dtypes[k], Py_EQ);
    if (equal < 0) PyErr_Clear();
    if (equal > 0) return static_cast<Kind>(k);
  }
  return Kind::kOther;
}

// A numpy array as the module reads it: borrowed from an argument, valid during the call.
struct Array {
  char* data = nullptr;
  int ndim = 0;
  const Py_ssize_t* shape = nullptr;
  const Py_ssize_t* strides = nullptr;
  Kind kind = Kind::kOther;
  Py_ssize_t itemsize = 0;
  bool contiguous = false;  // C-contiguous
  bool writable = false;
  // False, with no error set, when object is not a numpy array (or subclass).
  bool Get(PyObject* object) {
    if (arrayType == nullptr ||
        !PyObject_TypeCheck(object, reinterpret_cast<PyTypeObject*>(arrayType)))
      return false;
    const auto* array = reinterpret_cast<const NumpyArray*>(object);
    data = array->data;
    ndim = array->nd;
    shape = array->dimensions;
    strides = array->strides;
    kind = KindOf(array->descr);
    itemsize = kind == Kind::kOther ? 0 : kItemSize[static_cast<int>(kind)];
    contiguous = (array->flags & kCContiguous) != 0;
    writable = (array->flags & kWriteable) != 0;
    return true;
  }
  bool IsFloat() const { return kind == Kind::kFloat32; }
  bool IsDouble() const { return kind == Kind::kFloat64; }
  // A contiguous 1-D array of `count` elements of that kind.
  bool IsVector(Kind wanted, Py_ssize_t count) const {
    return kind == wanted && ndim == 1 && shape[0] == count && contiguous;
  }
  // The bytes [low, high) that the array spans, relative to data.
  void Span(Py_ssize_t& low, Py_ssize_t& high) const {
    low = 0;
    high = itemsize;
    for (int d = 0; d < ndim; ++d) {
      Py_ssize_t extent = shape[d] - 1;
      if (shape[d] == 0) {
        high = low;
        return;
      }
      if (strides[d] >= 0) {
        high += extent * strides[d];
      } else {
        low += extent * strides[d];
      }
    }
  }
};

bool ExportOf(PyObject* ordinal, const Export*& entry) {
  long value = PyLong_AsLong(ordinal);
  if (value == -1 && PyErr_Occurred()) return false;
  if (!bound || value < 1 || value > kExportCount) {
    PyErr_SetString(PyExc_RuntimeError, "seriesfilters._native: not bound, or no such export");
    return false;
  }
  entry = &exports[value - 1];
  return true;
}

// The export at position k of every listing (by name).
Export& ListedExport(int k) { return exports[catalogue::kListingOrder[k] - 1]; }

// names(): the exports' names in listing order (by name), as this module was compiled.
PyObject* Names(PyObject*, PyObject*) {
  PyObject* names = PyTuple_New(kExportCount);
  if (names == nullptr) return nullptr;
  for (int k = 0; k < kExportCount; ++k) {
    PyObject* name = PyUnicode_FromString(catalogue::FilterOf(catalogue::kListingOrder[k]).name);
    if (name == nullptr) {
      Py_DECREF(names);
      return nullptr;
    }
    PyTuple_SetItem(names, k, name);  // cannot fail: a new tuple, k in range
  }
  return names;
}

// The address numpy's __array_interface__ gives for an array, or nullptr.
void* InterfaceAddress(PyObject* array) {
  PyObject* interface = PyObject_GetAttrString(array, "__array_interface__");
  if (interface == nullptr) return nullptr;
  PyObject* data = PyDict_GetItemString(interface, "data");  // (address, read-only)
  void* address = nullptr;
  if (data != nullptr && PyTuple_Check(data) && PyTuple_Size(data) == 2)
    address = PyLong_AsVoidPtr(PyTuple_GetItem(data, 0));
  Py_DECREF(interface);
  return address;
}

// Whether Array reads a new 2x3 float32 array and its transpose as numpy describes them: the
// address, shape, strides, dtype, contiguity and writability.
bool ReadsNumpyArrays() {
  PyObject* probe = PyObject_CallFunction(newArray, "(ii)O", 2, 3, dtypes[0]);
  if (probe == nullptr) return false;
  PyObject* transposed = PyObject_GetAttrString(probe, "T");
  bool agrees = transposed != nullptr;
  struct Expected {
    PyObject* object;
    Py_ssize_t shape[2], strides[2];
    bool contiguous;
  } expected[] = {{probe, {2, 3}, {12, 4}, true}, {transposed, {3, 2}, {4, 12}, false}};
  for (const Expected& e : expected) {
    Array a;
    agrees = agrees && a.Get(e.object) && a.ndim == 2 && a.IsFloat() && a.shape[0] == e.shape[0] &&
             a.shape[1] == e.shape[1] && a.strides[0] == e.strides[0] &&
             a.strides[1] == e.strides[1] && a.contiguous == e.contiguous && a.writable &&
             a.data == InterfaceAddress(e.object);
  }
  Py_XDECREF(transposed);
  Py_DECREF(probe);
  PyErr_Clear();
  return agrees;
}

// bind(exports, many, skip_nan, many_skip_nan, from_double, skip_nan_from_double, ndarray,
// empty, float32): the addresses of the exports, of the many-series functions, of their forms
// that skip NaN and of the one-series forms that read doubles, in listing order, and what the
// fast path makes its results with (the other dtypes come from numpy.dtype).
PyObject* Bind(PyObject*, PyObject* args) {
  constexpr int kForms = 6;
  std::array<PyObject*, kForms> forms{};
  PyObject *type, *empty, *dtype;
  if (!PyArg_ParseTuple(args, "O!O!O!O!O!O!OOO", &PyTuple_Type, &forms[0], &PyTuple_Type, &forms[1],
                        &PyTuple_Type, &forms[2], &PyTuple_Type, &forms[3], &PyTuple_Type,
                        &forms[4], &PyTuple_Type, &forms[5], &type, &empty, &dtype))
    return nullptr;
  for (PyObject* form : forms) {
    if (PyTuple_Size(form) != kExportCount) {
      PyErr_Format(PyExc_ValueError, "bind needs %d addresses of each kind", kExportCount);
      return nullptr;
    }
  }
  std::array<void*, kForms * kExportCount> addresses{};
  for (int k = 0; k < kForms * kExportCount; ++k) {
    PyObject* item = PyTuple_GetItem(forms[k / kExportCount], k % kExportCount);
    addresses[k] = PyLong_AsVoidPtr(item);
    if (addresses[k] == nullptr) {
      if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, "a null address");
      return nullptr;
    }
  }
  std::array<PyObject*, kKinds> made{};
  PyObject* numpy = PyImport_ImportModule("numpy");
  PyObject* dtypeOf = numpy == nullptr ? nullptr : PyObject_GetAttrString(numpy, "dtype");
  if (dtypeOf == nullptr) {
    Py_XDECREF(numpy);
    return nullptr;
  }
  for (int k = 0; k < kKinds; ++k) {
    made[k] =
        k == 0 ? (Py_INCREF(dtype), dtype) : PyObject_CallFunction(dtypeOf, "s", kDtypeNames[k]);
    if (made[k] == nullptr) {
      for (PyObject* d : made) Py_XDECREF(d);
      Py_DECREF(dtypeOf);
      Py_DECREF(numpy);
      return nullptr;
    }
  }
  Py_DECREF(dtypeOf);
  for (int k = 0; k < kExportCount; ++k) {
    Export& entry = ListedExport(k);
    entry.one = addresses[k];
    entry.many = addresses[kExportCount + k];
    entry.oneSkip = addresses[2 * kExportCount + k];
    entry.manySkip = addresses[3 * kExportCount + k];
    entry.oneDouble = addresses[4 * kExportCount + k];
    entry.oneSkipDouble = addresses[5 * kExportCount + k];
  }
  Py_INCREF(type);
  Py_INCREF(empty);
  Py_XDECREF(arrayType);
  Py_XDECREF(newArray);
  arrayType = type;
  newArray = empty;
  for (int k = 0; k < kKinds; ++k) {
    Py_XDECREF(dtypes[k]);
    dtypes[k] = made[k];
  }
  if (!ReadsNumpyArrays()) {
    PyObject* version = PyObject_GetAttrString(numpy, "__version__");
    PyErr_Format(PyExc_ImportError,
                 "seriesfilters._native: numpy %S lays out its arrays otherwise than this module "
                 "reads them; set SERIESFILTERS_NO_NATIVE=1 to use the ctypes path",
                 version != nullptr ? version : Py_None);
    Py_XDECREF(version);
    Py_DECREF(numpy);
    return nullptr;
  }
  Py_DECREF(numpy);
  bound = true;
  Py_RETURN_NONE;
}

// Reads the parameters of an export from args; false (with no error set) when one is not a plain
// int of 32 bits or a plain float where the export takes one, or with an error set when exact
// is false and the object cannot be converted.
bool ReadParams(const Export& entry, PyObject* const* args, Py_ssize_t count, bool exact,
                Param* p) {
  if (count != entry.parameterCount) {
    PyErr_Format(PyExc_TypeError, "this export takes %d parameters", entry.parameterCount);
    return false;
  }
  for (int k = 0; k < entry.parameterCount; ++k) {
    PyObject* item = args[k];
    if (entry.isFloat[k]) {
      if (exact && !PyFloat_CheckExact(item)) return false;
      double value = PyFloat_AsDouble(item);
      if (value == -1.0 && PyErr_Occurred()) return false;
      p[k].f = static_cast<float>(value);
    } else {
      if (exact && !PyLong_CheckExact(item)) return false;
      int overflow = 0;
      long long value = PyLong_AsLongLongAndOverflow(item, &overflow);
      if (value == -1 && PyErr_Occurred()) return false;
      if (overflow != 0 || value < INT32_MIN || value > INT32_MAX) {
        if (!exact) PyErr_SetString(PyExc_OverflowError, "a parameter outside 32 bits");
        return false;
      }
      p[k].i = static_cast<int32_t>(value);
    }
  }
  return true;
}

// Whether the bytes that two arrays span overlap.
bool Overlap(const Array& a, const Array& b) {
  Py_ssize_t aLow, aHigh, bLow, bHigh;
  a.Span(aLow, aHigh);
  b.Span(bLow, bHigh);
  return aLow < aHigh && bLow < bHigh && a.data + aLow < b.data + bHigh &&
         b.data + bLow < a.data + aHigh;
}

// Filters one contiguous float32 or float64 series `in` into `out` (float32, the same length),
// with NaN elements as gaps when skip is set. float64 goes to the forms that round each element
// as they read it, so no pass or array rounds it first.
void FilterOne(const Export& entry, const Array& in, float* y, const Param* p, bool skip) {
  int32_t n = static_cast<int32_t>(in.shape[0]);
  auto run = [&] {
    BeforeCall(entry, y, n);
    if (in.IsDouble()) {
      const double* x = reinterpret_cast<const double*>(in.data);
      // With gaps, NaN first where the call may write nothing: a pass over the output, not a
      // second one over the wider input after it.
      if (skip && !entry.mayLeaveAll) seriesfilters::python::FillNaN(y, n);
      entry.callOneDouble(skip ? entry.oneSkipDouble : entry.oneDouble, x, p, n, y);
      AfterCall(entry, y, n, skip);
    } else {
      const float* x = reinterpret_cast<const float*>(in.data);
      entry.callOne(skip ? entry.oneSkip : entry.one, x, p, n, y);
      AfterCall(entry, y, n, skip);
      if (skip) MarkGaps(entry, x, 1, y, n);
    }
  };
  if (n < 4096) {  // releasing the lock costs more than filtering a short series
    run();
  } else {
    Py_BEGIN_ALLOW_THREADS;
    run();
    Py_END_ALLOW_THREADS;
  }
}

// Whether `in` is one series the fast path and one() take: 1-D, float32 or float64, contiguous.
bool IsOneSeries(const Array& in) {
  return in.ndim == 1 && (in.IsFloat() || in.IsDouble()) &&
         (in.shape[0] <= 1 || in.strides[0] == in.itemsize) && in.shape[0] <= INT32_MAX;
}

// call(ordinal, series, out, skip, *parameters): the whole call for the common case, a 1-D
// contiguous float32 or float64 numpy array with plain int and float parameters, skip True (NaN
// elements are gaps) or False and out None or a float32 array of its length that does not overlap
// it. Returns the result, or None, doing nothing, for any other case (which the package then
// handles).
PyObject* Call(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
  if (nargs < 4) {
    PyErr_SetString(PyExc_TypeError, "call takes at least 4 arguments");
    return nullptr;
  }
  const Export* entry;
  if (!ExportOf(args[0], entry)) return nullptr;
  PyObject* series = args[1];
  PyObject* out = args[2];
  PyObject* skip = args[3];
  if (reinterpret_cast<PyObject*>(Py_TYPE(series)) != arrayType ||
      (skip != Py_True && skip != Py_False) ||
      (out != Py_None && reinterpret_cast<PyObject*>(Py_TYPE(out)) != arrayType))
    Py_RETURN_NONE;
  Param p[kMostParameters];
  if (!ReadParams(*entry, args + 4, nargs - 4, true, p)) {
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
  }
  Array in;
  if (!in.Get(series) || !IsOneSeries(in)) Py_RETURN_NONE;
  PyObject* result;
  if (out == Py_None) {
    PyObject* length = PyLong_FromSsize_t(in.shape[0]);
    if (length == nullptr) return nullptr;
    result = PyObject_CallFunctionObjArgs(newArray, length, dtypes[0], nullptr);
    Py_DECREF(length);
    if (result == nullptr) return nullptr;
  } else {
    result = out;
    Py_INCREF(result);
  }
  Array target;
  if (!target.Get(result) || !target.IsVector(Kind::kFloat32, in.shape[0]) || !target.writable ||
      Overlap(in, target)) {
    Py_DECREF(result);
    if (out == Py_None) {
      PyErr_SetString(PyExc_RuntimeError, "numpy.empty made no float32 array");
      return nullptr;
    }
    Py_RETURN_NONE;
  }
  FilterOne(*entry, in, reinterpret_cast<float*>(target.data), p, skip == Py_True);
  return result;
}

// one(ordinal, x, out, skip, *parameters): filters the 1-D contiguous float32 or float64 x into
// out, a C-contiguous float32 array of its length. Returns False, doing nothing, when x is not
// such an array.
PyObject* One(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
  if (nargs < 4) {
    PyErr_SetString(PyExc_TypeError, "one takes at least 4 arguments");
    return nullptr;
  }
  const Export* entry;
  if (!ExportOf(args[0], entry)) return nullptr;
  Param p[kMostParameters];
  if (!ReadParams(*entry, args + 4, nargs - 4, false, p)) return nullptr;
  int skip = PyObject_IsTrue(args[3]);
  if (skip < 0) return nullptr;
  Array in, out;
  if (!in.Get(args[1]) || !IsOneSeries(in)) Py_RETURN_FALSE;
  if (!out.Get(args[2]) || !out.IsVector(Kind::kFloat32, in.shape[0]) || !out.writable) {
    PyErr_SetString(PyExc_ValueError,
                    "out must be a writable contiguous float32 array of the input's length");
    return nullptr;
  }
  FilterOne(*entry, in, reinterpret_cast<float*>(out.data), p, skip != 0);
  Py_RETURN_TRUE;
}

struct Lanes {
  const Export* entry;
  const char* x;
  char* y;
  const int64_t* xOffsets;  // in elements from x
  const int64_t* yOffsets;  // in floats from y
  int64_t xStep;            // elements from one of a lane's inputs to the next
  const int32_t* counts;
  std::array<const char*, kMostParameters> p;  // each parameter's lane values, 4 bytes each
  bool skip;      // NaN elements are gaps: the many-series functions that skip them
  bool isDouble;  // x holds doubles, rounded into each lane's output before it is filtered
};

// Filters lanes [first, last) through the many-series function, a chunk at a time; clears ok
// when it cannot obtain its scratch memory.
void RunBlock(const Lanes& lanes, Py_ssize_t first, Py_ssize_t last, std::atomic<bool>* ok) {
  constexpr Py_ssize_t kChunk = 256;
  constexpr int64_t kScratch = 1 << 20;  // floats of scratch per chunk, beyond its first lane
  std::array<const float*, kChunk> x;
  std::array<float*, kChunk> y;
  std::array<int32_t, kChunk> n;
  std::array<float*, kChunk> gathered;
  // float64 or strided lanes are gathered into their outputs and filtered in place, an
  // oscillator's into scratch instead, since its output is filled with NaN first.
  bool gathers = lanes.isDouble || lanes.xStep != 1;
  bool copies = gathers && lanes.entry->mayLeaveAll;
  // With NaN as gaps, lanes gathered into their outputs get each gap's NaN in the gather, which
  // the call in place leaves there: no pass after the call reads their input again.
  bool marks = gathers && !copies && lanes.skip;
  std::array<int32_t, kChunk> firstNumber;  // then each lane's first element that is not a gap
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
      seriesfilters::python::Gather(reinterpret_cast<const double*>(lanes.x),
                                    lanes.xOffsets + start, lanes.xStep, lanes.counts + start,
                                    gathered.data(), size, marks);
    } else if (gathers) {
      seriesfilters::python::Gather(reinterpret_cast<const float*>(lanes.x), lanes.xOffsets + start,
                                    lanes.xStep, lanes.counts + start, gathered.data(), size,
                                    marks);
    }
    for (Py_ssize_t k = 0; k < size; ++k) {
      Py_ssize_t lane = start + k;
      x[k] = gathers ? gathered[k] : reinterpret_cast<const float*>(lanes.x) + lanes.xOffsets[lane];
      n[k] = lanes.counts[lane];
      BeforeCall(*lanes.entry, y[k], n[k]);
      if (marks && lanes.entry->firstUnwritten) {
        int32_t i = 0;
        while (i < n[k] && std::isnan(y[k][i])) ++i;
        firstNumber[k] = i;
      }
    }
    std::array<const char*, kMostParameters> p{};
    for (int k = 0; k < lanes.entry->parameterCount; ++k) p[k] = lanes.p[k] + 4 * start;
    lanes.entry->callMany(lanes.skip ? lanes.entry->manySkip : lanes.entry->many,
                          static_cast<int32_t>(size), x.data(), n.data(), p.data(), y.data());
    for (Py_ssize_t k = 0; k < size; ++k) {
      AfterCall(*lanes.entry, y[k], n[k], lanes.skip);
      if (marks) {
        if (lanes.entry->firstUnwritten && firstNumber[k] < n[k]) y[k][firstNumber[k]] = kNan;
        continue;
      }
      if (!lanes.skip) continue;
      const int64_t offset = lanes.xOffsets[start + k];
      if (lanes.isDouble) {
        MarkGaps(*lanes.entry, reinterpret_cast<const double*>(lanes.x) + offset, lanes.xStep, y[k],
                 n[k]);
      } else {
        MarkGaps(*lanes.entry, reinterpret_cast<const float*>(lanes.x) + offset, lanes.xStep, y[k],
                 n[k]);
      }
    }
  }
}

// Runs the lanes on `workers` threads (this one included), each given a block of lanes of about
// the same total length; a thread that cannot be started leaves its block to this one.
void RunAll(const Lanes& lanes, Py_ssize_t laneCount, double total, long workers,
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
        threads.emplace_back(RunBlock, std::cref(lanes), bounds[b], bounds[b + 1], ok);
      } catch (const std::system_error&) {
        leftOver.push_back(b);
      }
    }
    RunBlock(lanes, bounds[0], bounds[1], ok);
    for (size_t b : leftOver) RunBlock(lanes, bounds[b], bounds[b + 1], ok);
    for (auto& thread : threads) thread.join();
  } catch (const std::bad_alloc&) {
    *ok = false;
  }
}

bool CheckLaneArray(const Array& array, Kind kind, Py_ssize_t lanes, const char* name) {
  if (!array.IsVector(kind, lanes)) {
    PyErr_Format(PyExc_ValueError, "%s: one contiguous element per lane of the right type", name);
    return false;
  }
  return true;
}

// many(ordinal, x, x_offsets, counts, out, out_offsets, skip, workers, x_step, *parameters):
// lane i filters the counts[i] elements at x + x_offsets[i], x_step apart, into
// out + out_offsets[i], with element i of each parameter array (int32 or float32, in the
// export's order), on `workers` threads, each given a block of lanes of about the same total
// length.
PyObject* Many(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
  constexpr Py_ssize_t kFixed = 9;
  if (nargs < kFixed) {
    PyErr_SetString(PyExc_TypeError, "many takes at least 9 arguments");
    return nullptr;
  }
  const Export* entry;
  if (!ExportOf(args[0], entry)) return nullptr;
  if (nargs - kFixed != entry->parameterCount) {
    PyErr_Format(PyExc_TypeError, "this export takes %d parameter arrays", entry->parameterCount);
    return nullptr;
  }
  Array x, xOffsets, counts, y, yOffsets;
  std::array<Array, kMostParameters> p;
  bool arrays = x.Get(args[1]) && xOffsets.Get(args[2]) && counts.Get(args[3]) && y.Get(args[4]) &&
                yOffsets.Get(args[5]);
  for (int k = 0; k < entry->parameterCount; ++k) arrays = arrays && p[k].Get(args[kFixed + k]);
  if (!arrays) {
    PyErr_SetString(PyExc_TypeError,
                    "many: x, the offsets, counts, out and the parameters must "
                    "be numpy arrays");
    return nullptr;
  }
  int skip = PyObject_IsTrue(args[6]);
  long workers = PyLong_AsLong(args[7]);
  long long xStep = PyLong_AsLongLong(args[8]);
  if (skip < 0 || PyErr_Occurred()) return nullptr;
  if (xStep < 1) {
    PyErr_SetString(PyExc_ValueError, "x_step must be positive");
    return nullptr;
  }
  if (!(x.IsDouble() || x.IsFloat()) || !y.IsFloat() || !y.writable) {
    PyErr_SetString(PyExc_ValueError, "x must be float32 or float64 and out writable float32");
    return nullptr;
  }
  Py_ssize_t laneCount = counts.ndim == 1 ? counts.shape[0] : -1;
  if (laneCount < 0 || laneCount > INT32_MAX ||
      !CheckLaneArray(counts, Kind::kInt32, laneCount, "counts") ||
      !CheckLaneArray(xOffsets, Kind::kInt64, laneCount, "x_offsets") ||
      !CheckLaneArray(yOffsets, Kind::kInt64, laneCount, "out_offsets"))
    return nullptr;
  for (int k = 0; k < entry->parameterCount; ++k)
    if (!CheckLaneArray(p[k], entry->isFloat[k] ? Kind::kFloat32 : Kind::kInt32, laneCount,
                        "parameters"))
      return nullptr;

  Lanes lanes{entry,
              x.data,
              y.data,
              reinterpret_cast<const int64_t*>(xOffsets.data),
              reinterpret_cast<const int64_t*>(yOffsets.data),
              static_cast<int64_t>(xStep),
              reinterpret_cast<const int32_t*>(counts.data),
              {},
              skip != 0,
              x.IsDouble()};
  for (int k = 0; k < entry->parameterCount; ++k) lanes.p[k] = p[k].data;
  // Every lane must lie inside its buffers.
  Py_ssize_t xLow, xHigh, yLow, yHigh;
  x.Span(xLow, xHigh);
  y.Span(yLow, yHigh);
  double total = 0;
  for (Py_ssize_t lane = 0; lane < laneCount; ++lane) {
    int64_t n = std::max<int32_t>(lanes.counts[lane], 0);
    int64_t item = x.itemsize;
    int64_t xs = lanes.xOffsets[lane] * item, ys = lanes.yOffsets[lane] * 4;
    int64_t xEnd = xs + ((n - 1) * lanes.xStep + 1) * item;
    if (n > 0 && (xs < xLow || xEnd > xHigh || ys < yLow || ys + 4 * n > yHigh)) {
      PyErr_Format(PyExc_IndexError, "lane %zd lies outside its buffers", lane);
      return nullptr;
    }
    total += static_cast<double>(n);
  }

  // A thread costs tens of microseconds to start: each is given at least kLeastPerThread
  // elements, so that asking for many workers never makes a small batch slower.
  constexpr double kLeastPerThread = 1 << 16;
  workers = std::clamp<long>(workers, 1, std::max<Py_ssize_t>(laneCount, 1));
  workers = std::min<long>(workers, std::max<long>(1, static_cast<long>(total / kLeastPerThread)));
  std::atomic<bool> ok{true};
  Py_BEGIN_ALLOW_THREADS;
  RunAll(lanes, laneCount, total, workers, &ok);
  Py_END_ALLOW_THREADS;
  if (!ok) return PyErr_NoMemory();
  Py_RETURN_NONE;
}

// The companion library's per-bar stream calls, given by bind_streams.
using StreamUpdate = int32_t(SERIESFILTERS_CALL*)(SeriesFilterStream*, float, float*);
using StreamPeek = int32_t(SERIESFILTERS_CALL*)(const SeriesFilterStream*, float, float*);
StreamUpdate streamUpdate = nullptr;
StreamPeek streamPeek = nullptr;

// bind_streams(update, peek): the addresses of SeriesFilterStreamUpdate and
// SeriesFilterStreamPeek.
PyObject* BindStreams(PyObject*, PyObject* args) {
  PyObject *update, *peek;
  if (!PyArg_ParseTuple(args, "OO", &update, &peek)) return nullptr;
  void* updateAddress = PyLong_AsVoidPtr(update);
  void* peekAddress = PyLong_AsVoidPtr(peek);
  if (updateAddress == nullptr || peekAddress == nullptr) {
    if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, "a null address");
    return nullptr;
  }
  streamUpdate = reinterpret_cast<StreamUpdate>(updateAddress);
  streamPeek = reinterpret_cast<StreamPeek>(peekAddress);
  Py_RETURN_NONE;
}

// One bar through a stream at `address` (the package's own state block): its value as a float,
// NaN where the filter writes none, or None for a bad state. x is a float.
template <class Function>
PyObject* Step(Function step, PyObject* const* args, Py_ssize_t nargs) {
  if (nargs != 2 || !PyFloat_Check(args[1]) || step == nullptr) {
    PyErr_SetString(PyExc_TypeError, "takes a stream's address and a float, once bound");
    return nullptr;
  }
  auto* stream = static_cast<SeriesFilterStream*>(PyLong_AsVoidPtr(args[0]));
  if (stream == nullptr) {
    if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, "a null stream");
    return nullptr;
  }
  float value = 0;
  int32_t status = step(stream, static_cast<float>(PyFloat_AsDouble(args[1])), &value);
  if (status == SERIESFILTERS_STREAM_WRITTEN) return PyFloat_FromDouble(value);
  if (status == SERIESFILTERS_STREAM_UNWRITTEN) return PyFloat_FromDouble(kNan);
  Py_RETURN_NONE;
}

// update(address, x) and peek(address, x): SeriesFilterStreamUpdate and SeriesFilterStreamPeek.
PyObject* Update(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
  return Step(streamUpdate, args, nargs);
}
PyObject* Peek(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
  return Step(streamPeek, args, nargs);
}

// The companion library's bank ticks, given by bind_banks.
using BankUpdateFn = int32_t(SERIESFILTERS_CALL*)(SeriesFilterBank*, const float*, const uint8_t*,
                                                  float*, uint8_t*);
using BankPeekFn = int32_t(SERIESFILTERS_CALL*)(const SeriesFilterBank*, const float*,
                                                const uint8_t*, float*, uint8_t*);
BankUpdateFn bankUpdate = nullptr;
BankPeekFn bankPeek = nullptr;

// bind_banks(update, peek): the addresses of SeriesFilterBankUpdate and SeriesFilterBankPeek.
PyObject* BindBanks(PyObject*, PyObject* args) {
  PyObject *update, *peek;
  if (!PyArg_ParseTuple(args, "OO", &update, &peek)) return nullptr;
  void* updateAddress = PyLong_AsVoidPtr(update);
  void* peekAddress = PyLong_AsVoidPtr(peek);
  if (updateAddress == nullptr || peekAddress == nullptr) {
    if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, "a null address");
    return nullptr;
  }
  bankUpdate = reinterpret_cast<BankUpdateFn>(updateAddress);
  bankPeek = reinterpret_cast<BankPeekFn>(peekAddress);
  Py_RETURN_NONE;
}

// One tick of a bank at `address` (the package's own aligned memory): bars (float32 or float64,
// one per symbol, in one piece), present (None, or one bool per symbol) and out (float32, one per
// symbol), which gets each symbol's value and NaN where none is stored. Returns the number of
// values stored or the bad-state status, or None, doing nothing, when bars or present is not such
// an array (the package then checks them and says what is wrong).
template <class Function>
PyObject* Tick(Function tick, PyObject* const* args, Py_ssize_t nargs) {
  if (nargs != 4 || tick == nullptr) {
    PyErr_SetString(PyExc_TypeError, "takes a bank's address, bars, present and out, once bound");
    return nullptr;
  }
  auto* bank = static_cast<SeriesFilterBank*>(PyLong_AsVoidPtr(args[0]));
  if (bank == nullptr) {
    if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, "a null bank");
    return nullptr;
  }
  Array bars, present, out;
  if (!out.Get(args[3]) || !out.IsFloat() || out.ndim != 1 || !out.contiguous || !out.writable ||
      out.shape[0] > INT32_MAX) {
    PyErr_SetString(PyExc_ValueError, "out must be a writable contiguous 1-D float32 array");
    return nullptr;
  }
  const Py_ssize_t symbols = out.shape[0];
  if (!bars.Get(args[1]) ||
      !(bars.IsVector(Kind::kFloat32, symbols) || bars.IsVector(Kind::kFloat64, symbols)) ||
      Overlap(bars, out))
    Py_RETURN_NONE;
  const uint8_t* mask = nullptr;
  if (args[2] != Py_None) {
    if (!present.Get(args[2]) || !present.IsVector(Kind::kBool, symbols) || Overlap(present, out))
      Py_RETURN_NONE;
    mask = reinterpret_cast<const uint8_t*>(present.data);
  }
  float* values = reinterpret_cast<float*>(out.data);
  const auto count = static_cast<int32_t>(symbols);
  int32_t stored = 0;
  auto run = [&]() -> bool {
    // The library marks the values it stores; NaN goes only where it stored none, so that a tick
    // whose every symbol has a value (the usual one) costs no pass over out.
    thread_local std::vector<uint8_t> written;
    try {
      if (written.size() < static_cast<std::size_t>(count)) written.resize(count);
    } catch (const std::bad_alloc&) {
      return false;
    }
    const float* input = reinterpret_cast<const float*>(bars.data);
    if (bars.IsDouble()) {  // rounded into out and ticked in place
      const double* source = reinterpret_cast<const double*>(bars.data);
      for (int32_t s = 0; s < count; ++s) values[s] = static_cast<float>(source[s]);
      input = values;
    }
    stored = tick(bank, input, mask, values, written.data());
    if (stored < 0) {
      std::fill(values, values + count, kNan);
    } else if (stored < count) {
      for (int32_t s = 0; s < count; ++s) {
        if (written[s] == 0) values[s] = kNan;
      }
    }
    return true;
  };
  bool ok;
  if (count < 4096) {  // releasing the lock costs more than a small tick
    ok = run();
  } else {
    Py_BEGIN_ALLOW_THREADS;
    ok = run();
    Py_END_ALLOW_THREADS;
  }
  if (!ok) return PyErr_NoMemory();
  return PyLong_FromLong(stored);
}

// bank_update(address, bars, present, out) and bank_peek(...): SeriesFilterBankUpdate and
// SeriesFilterBankPeek.
PyObject* BankUpdate(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
  return Tick(bankUpdate, args, nargs);
}
PyObject* BankPeek(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
  return Tick(bankPeek, args, nargs);
}

template <auto function>
PyCFunction Fast() {
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

PyMethodDef methods[] = {
    {"names", Names, METH_NOARGS, "names(): the exports this module was compiled for."},
    {"bind", Bind, METH_VARARGS,
     "bind(exports, many, skip_nan, many_skip_nan, from_double, skip_nan_from_double, ndarray, "
     "empty, float32): the functions' addresses, in listing order."},
    {"call", Fast<Call>(), METH_FASTCALL,
     "call(ordinal, series, out, skip, *parameters): the result, or None for the general path."},
    {"one", Fast<One>(), METH_FASTCALL,
     "one(ordinal, x, out, skip, *parameters): one contiguous series into out."},
    {"many", Fast<Many>(), METH_FASTCALL,
     "many(ordinal, x, x_offsets, counts, out, out_offsets, skip, workers, x_step, "
     "*parameters)."},
    {"bind_streams", BindStreams, METH_VARARGS,
     "bind_streams(update, peek): the stream functions' addresses."},
    {"update", Fast<Update>(), METH_FASTCALL, "update(address, x): a stream's next bar."},
    {"peek", Fast<Peek>(), METH_FASTCALL, "peek(address, x): the bar x, not committed."},
    {"bind_banks", BindBanks, METH_VARARGS,
     "bind_banks(update, peek): the bank functions' addresses."},
    {"bank_update", Fast<BankUpdate>(), METH_FASTCALL,
     "bank_update(address, bars, present, out): a bank's tick; the values stored."},
    {"bank_peek", Fast<BankPeek>(), METH_FASTCALL,
     "bank_peek(address, bars, present, out): the tick, committing nothing."},
    {"block", seriesfilters::python::NewBlock, METH_O,
     "block(size): writable result memory of at least size bytes."},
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
  if (!seriesfilters::python::InitMemoryPool()) return nullptr;
  return PyModule_Create(&moduleDef);
}
