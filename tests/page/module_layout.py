"""The page's module keeps its stack below its data (wasm-ld's --stack-first).

The stack grows down from where the stack pointer starts. With the data
below it, a stack that overflows runs into the data and overwrites it
silently; with the stack first, at the bottom of memory, it runs off the
start of memory and the module traps. Read from the module itself: the
initial value of its mutable i32 global (the stack pointer; the module has
no other) and the offsets of its data segments.

    python3 module_layout.py sort_module.wasm
"""

import sys


def leb(data, at, signed=False):
    """The LEB128 number at data[at:], and where it ends."""
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            break
    if signed and byte & 0x40:
        value -= 1 << shift
    return value, at


def const_expression(data, at):
    """The value of an `i32.const N; end` expression at data[at:], and where it ends."""
    if data[at] != 0x41:
        raise ValueError(f"an initial value at byte {at} is not an i32.const")
    value, at = leb(data, at + 1, signed=True)
    if data[at] != 0x0B:
        raise ValueError(f"an initial value at byte {at} is more than an i32.const")
    return value, at + 1


def layout(data):
    """The stack pointers' initial values and the data segments' offsets."""
    if data[:8] != b"\0asm\1\0\0\0":
        raise ValueError("not a WebAssembly module, version 1")
    stack_pointers, offsets = [], []
    at = 8
    while at < len(data):
        section = data[at]
        size, at = leb(data, at + 1)
        end = at + size
        if section == 6:  # globals: type, mutability, initial value
            count, at = leb(data, at)
            for _ in range(count):
                kind, mutable = data[at], data[at + 1]
                value, at = const_expression(data, at + 2)
                if kind == 0x7F and mutable == 1:
                    stack_pointers.append(value)
        elif section == 11:  # data: active segments in memory 0 carry an offset
            count, at = leb(data, at)
            for _ in range(count):
                flags, at = leb(data, at)
                if flags == 1:
                    raise ValueError("a passive data segment, which this does not read")
                if flags == 2:
                    _, at = leb(data, at)
                offset, at = const_expression(data, at)
                length, at = leb(data, at)
                offsets.append(offset)
                at += length
        at = end
    return stack_pointers, offsets


def main():
    with open(sys.argv[1], "rb") as module:
        stack_pointers, offsets = layout(module.read())
    if len(stack_pointers) != 1 or not offsets:
        sys.exit(f"expected one stack pointer and some data, found the mutable globals "
                 f"{stack_pointers} and data at {offsets}")
    [top] = stack_pointers
    below = [offset for offset in offsets if offset < top]
    if below:
        sys.exit(f"the stack starts at {top} and grows down over data at {below}: "
                 "link the module with -Wl,--stack-first")
    print(f"stack from {top} down to 0; data from {min(offsets)}")


if __name__ == "__main__":
    main()
