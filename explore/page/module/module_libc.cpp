// What the page's module takes from the C library (wasi-libc) defined here
// instead, smaller: the library's versions were 10 KB of the module's 75 KB,
// a seventh of the worked example's page.
//
// malloc and free, in place of dlmalloc (7.8 KB). The module runs one thing
// at a time in one thread, and what it holds at once is small (the values
// and passes of two runs of at most 1000 values, or one sweep's draw of at
// most 65535), so a block of each power of two, kept on a list of its size
// when freed and handed out again, wastes at most half of what it holds and
// never gives memory back. Every block starts 16 bytes after a
// 16-byte-aligned place, whose first bytes say its size, so that free() and
// realloc() know it.
//
// strerror, in place of the library's table of every errno's message
// (2.3 KB): the module reads no file or stream, so no error of the system's
// reaches it; std::error_code::message() links it all the same.
//
// Linked before the C library, these definitions are the ones the module's
// code and the C library's own calls use; the library's are then not linked
// at all (their files define the same names, so a name left out here would
// make the link fail, not pick the library's silently).
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Where the linker leaves the heap to begin.
extern "C" unsigned char __heap_base;  // NOLINT(bugprone-reserved-identifier)

namespace {

constexpr std::size_t kHeader = 16;  // before every block: its size class, and the alignment
constexpr std::size_t kPage = 65536;
// Blocks of 2^4 to 2^30 bytes: a request above kLargest is refused.
constexpr int kLeastClass = 4;
constexpr int kClasses = 31;
constexpr std::size_t kLargest = (std::size_t{1} << (kClasses - 1)) - kHeader;

struct FreeBlock {
  FreeBlock* next;
};

FreeBlock* freeBlocks[kClasses] = {};
std::uintptr_t heapEnd = 0;  // the first byte never handed out; 0 before the first

// The size class of a block that holds `bytes` after its header.
int classOf(std::size_t bytes) {
  int size = kLeastClass;
  while ((std::size_t{1} << size) < bytes + kHeader) {
    ++size;
  }
  return size;
}

int& classAt(void* held) {
  return *reinterpret_cast<int*>(static_cast<unsigned char*>(held) - kHeader);
}

// Room for `bytes` more at the end of the heap, growing the memory if need
// be; 0 if the memory cannot grow.
std::uintptr_t carve(std::size_t bytes) {
  if (heapEnd == 0) {
    heapEnd = (reinterpret_cast<std::uintptr_t>(&__heap_base) + kHeader - 1) & ~(kHeader - 1);
  }
  const std::uintptr_t start = heapEnd;
  const std::uintptr_t end = start + bytes;
  if (end < start) {
    return 0;
  }
  const std::uintptr_t have = __builtin_wasm_memory_size(0) * kPage;
  if (end > have && __builtin_wasm_memory_grow(0, (end - have + kPage - 1) / kPage) ==
                        static_cast<std::size_t>(-1)) {
    return 0;
  }
  heapEnd = end;
  return start;
}

void* take(std::size_t bytes) {
  if (bytes > kLargest) {
    return nullptr;
  }
  const int size = classOf(bytes);
  unsigned char* block = nullptr;
  if (freeBlocks[size] != nullptr) {
    block = reinterpret_cast<unsigned char*>(freeBlocks[size]);
    freeBlocks[size] = freeBlocks[size]->next;
  } else {
    // The heap is addresses in the module's memory, not an object: the
    // block's address is made from a number.
    block = reinterpret_cast<unsigned char*>(  // NOLINT(performance-no-int-to-ptr)
        carve(std::size_t{1} << size));
    if (block == nullptr) {
      return nullptr;
    }
  }
  void* held = block + kHeader;
  classAt(held) = size;
  return held;
}

void give(void* held) {
  if (held == nullptr) {
    return;
  }
  const int size = classAt(held);
  auto* block = reinterpret_cast<FreeBlock*>(static_cast<unsigned char*>(held) - kHeader);
  block->next = freeBlocks[size];
  freeBlocks[size] = block;
}

std::size_t room(void* held) {
  return held == nullptr ? 0 : (std::size_t{1} << classAt(held)) - kHeader;
}

}  // namespace

extern "C" {

void* malloc(std::size_t bytes) { return take(bytes); }
void free(void* held) { give(held); }

void* calloc(std::size_t count, std::size_t size) {
  if (size != 0 && count > kLargest / size) {
    return nullptr;
  }
  void* held = take(count * size);
  if (held != nullptr) {
    std::memset(held, 0, count * size);
  }
  return held;
}

void* realloc(void* held, std::size_t bytes) {
  const std::size_t had = room(held);
  if (held != nullptr && bytes <= had) {
    return held;
  }
  void* moved = take(bytes);
  if (moved != nullptr && held != nullptr) {
    std::memcpy(moved, held, had);
    give(held);
  }
  return moved;
}

// Blocks are aligned to 16 bytes, and no more.
void* aligned_alloc(std::size_t alignment, std::size_t bytes) {
  return alignment <= kHeader ? take(bytes) : nullptr;
}
int posix_memalign(void** held, std::size_t alignment, std::size_t bytes) {
  void* taken = aligned_alloc(alignment, bytes);
  if (taken == nullptr) {
    return alignment > kHeader ? EINVAL : ENOMEM;
  }
  *held = taken;
  return 0;
}
std::size_t malloc_usable_size(void* held) { return room(held); }

// The C library's own names for the same, which its file defines too.
// NOLINTBEGIN(bugprone-reserved-identifier)
void* __libc_malloc(std::size_t bytes) { return take(bytes); }
void __libc_free(void* held) { give(held); }
void* __libc_calloc(std::size_t count, std::size_t size) { return calloc(count, size); }
// NOLINTEND(bugprone-reserved-identifier)

// The module reads no file or stream: no error of the system's reaches it.
char* strerror(int /*error*/) {
  static char said[] = "an error of the system";
  return said;
}

}  // extern "C"
