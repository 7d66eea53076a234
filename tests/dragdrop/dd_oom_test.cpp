// An enumerator that cannot be created for lack of memory: EnumFormatEtc and
// Clone answer E_OUTOFMEMORY and a null pointer.
#include "FakeDragPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// The replacements pair malloc with free themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Armed right before the one call under test; the next allocation fails.
bool gFailNextAllocation = false;
} // namespace

void* operator new(std::size_t size) {
    if (gFailNextAllocation) {
        gFailNextAllocation = false;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST(DragObjectsOutOfMemory, EnumeratorThatCannotBeCreated) {
    TFakeDragPlatform platform;
    TFakeEntryList list;
    TDragDemoAppInterface demo(&list, platform);
    TComPtr<IDataObject> data = TDragDataObject::Create(demo);
    TComPtr<IEnumFORMATETC> e;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, e.Put()), S_OK);

    IEnumFORMATETC* out = reinterpret_cast<IEnumFORMATETC*>(0x10);
    gFailNextAllocation = true;
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_GET, &out), E_OUTOFMEMORY);
    EXPECT_EQ(out, nullptr);

    out = reinterpret_cast<IEnumFORMATETC*>(0x10);
    gFailNextAllocation = true;
    EXPECT_EQ(e->Clone(&out), E_OUTOFMEMORY);
    EXPECT_EQ(out, nullptr);
    gFailNextAllocation = false;

    // Both still serve once memory is back.
    TComPtr<IEnumFORMATETC> clone;
    EXPECT_EQ(e->Clone(clone.Put()), S_OK);
    EXPECT_TRUE(clone);
}

} // namespace
