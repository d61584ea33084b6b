/* Reads each DLL's version resource as installers and Explorer do (GetFileVersionInfo and
 * VerQueryValue) and checks every field against the values the build gave it; a difference names
 * the DLL and the field.
 * Usage: version_resource_check <version x.y.z> <product> <company> <copyright>
 *                               (<dll> <description>)... */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

/* Shared tally of differences. The checks add to it and carry on where they can, so one run
   reports several differences, and main turns the total into the exit status. */
static int failures = 0;

static void fail(const char* dll, const char* what, const char* found, const char* expected) {
  printf("%s: %s is \"%s\", expected \"%s\"\n", dll, what, found, expected);
  ++failures;
}

/* The string value `name` of the block of the resource's first translation. */
static const char* string_value(const char* dll, void* info, const char* name) {
  /* One entry of the translation table. VerQueryValueA points this into `info`, so the two WORDs
     must keep this order; later entries are not read. */
  struct Translation {
    WORD language;
    WORD codepage;
  } * translation;
  UINT size = 0;
  if (!VerQueryValueA(info, "\\VarFileInfo\\Translation", (void**)&translation, &size) ||
      size < sizeof *translation) {
    fail(dll, "the translation table", "absent", "present");
    return "";
  }
  char path[128];
  /* Each half of the block name is four hex digits: language 0x0409 with codepage 0x04B0 gives
     \StringFileInfo\040904b0\CompanyName. */
  snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", translation->language,
           translation->codepage, name);
  char* value = NULL;
  /* A missing string comes back as a visible marker, which check_string then reports as a
     difference. */
  if (!VerQueryValueA(info, path, (void**)&value, &size) || value == NULL) return "(absent)";
  /* The result points into `info`, so it is valid only until check_dll frees that buffer. */
  return value;
}

static void check_string(const char* dll, void* info, const char* name, const char* expected) {
  const char* found = string_value(dll, info, name);
  if (strcmp(found, expected) != 0) fail(dll, name, found, expected);
}

static void check_dll(const char* dll, const char* description, char** expected) {
  const char *version = expected[0], *product = expected[1], *company = expected[2],
             *copyright = expected[3];
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(dll, &ignored);
  if (size == 0) {
    printf("%s: no version resource (error %lu)\n", dll, GetLastError());
    ++failures;
    return;
  }
  void* info = malloc(size);
  if (info == NULL || !GetFileVersionInfoA(dll, 0, size, info)) {
    printf("%s: the version resource cannot be read (error %lu)\n", dll, GetLastError());
    ++failures;
    /* free accepts NULL, so this one path serves both a failed malloc and a failed read. */
    free(info);
    return;
  }

  VS_FIXEDFILEINFO* fixed = NULL;
  UINT fixed_size = 0;
  /* The "\\" path selects the fixed block; it counts as absent if too short or lacking its
     signature. The strings below are checked either way. */
  if (!VerQueryValueA(info, "\\", (void**)&fixed, &fixed_size) || fixed_size < sizeof *fixed ||
      fixed->dwSignature != 0xFEEF04BD) {
    fail(dll, "the fixed file information", "absent", "present");
  } else {
    unsigned major = 0, minor = 0, patch = 0;
    sscanf(version, "%u.%u.%u", &major, &minor, &patch);
    /* Two 16-bit parts share each DWORD: 1.2.3 gives high 0x00010002 and low 0x00030000, with the
       fourth part 0. */
    const DWORD high = (DWORD)(major << 16 | minor), low = (DWORD)(patch << 16);
    char found[64];
    snprintf(found, sizeof found, "%lu.%lu.%lu.%lu", fixed->dwFileVersionMS >> 16,
             fixed->dwFileVersionMS & 0xFFFF, fixed->dwFileVersionLS >> 16,
             fixed->dwFileVersionLS & 0xFFFF);
    /* Hides the parameter `expected` inside this block. */
    char expected[64];
    snprintf(expected, sizeof expected, "%s.0", version);
    if (fixed->dwFileVersionMS != high || fixed->dwFileVersionLS != low)
      fail(dll, "FILEVERSION", found, expected);
    snprintf(found, sizeof found, "%lu.%lu.%lu.%lu", fixed->dwProductVersionMS >> 16,
             fixed->dwProductVersionMS & 0xFFFF, fixed->dwProductVersionLS >> 16,
             fixed->dwProductVersionLS & 0xFFFF);
    if (fixed->dwProductVersionMS != high || fixed->dwProductVersionLS != low)
      fail(dll, "PRODUCTVERSION", found, expected);
    if (fixed->dwFileType != VFT_DLL) fail(dll, "FILETYPE", "not VFT_DLL", "VFT_DLL");
    /* Only flags whose mask bit is set are meaningful. */
    if ((fixed->dwFileFlags & fixed->dwFileFlagsMask) != 0)
      fail(dll, "FILEFLAGS", "debug, pre-release or patched", "none");
  }

  /* A copy, because the extension is cut off for InternalName while `dll` stays whole for
     OriginalFilename: filters.dll gives filters. */
  char name[MAX_PATH];
  snprintf(name, sizeof name, "%s", dll);
  char* dot = strrchr(name, '.');
  if (dot != NULL) *dot = '\0';
  check_string(dll, info, "CompanyName", company);
  check_string(dll, info, "FileDescription", description);
  check_string(dll, info, "FileVersion", version);
  check_string(dll, info, "InternalName", name);
  check_string(dll, info, "LegalCopyright", copyright);
  check_string(dll, info, "OriginalFilename", dll);
  check_string(dll, info, "ProductName", product);
  check_string(dll, info, "ProductVersion", version);
  free(info);
}

int main(int argc, char** argv) {
  /* Four values and one pair make argc 7; after that only whole pairs pass, so 8 is refused and 9
     accepted. */
  if (argc < 7 || (argc - 5) % 2 != 0) {
    fprintf(stderr,
            "usage: %s <version> <product> <company> <copyright> (<dll> <description>)...\n",
            argv[0]);
    return 2;
  }
  for (int i = 5; i + 1 < argc; i += 2) check_dll(argv[i], argv[i + 1], argv + 1);
  if (failures == 0) printf("version resources: %d DLLs as expected\n", (argc - 5) / 2);
  return failures == 0 ? 0 : 1;
}
