// The class library's arrays over std::vector.
//
// Out-of-range use is reported by PLATFORM_ASSERT in debug builds and is otherwise harmless:
// GetAt and the const operator[] return a default element; SetAt, RemoveAt and InsertAt with a
// bad index change nothing; ElementAt and the non-const operator[] return a scratch element of
// the array whose writes are lost. A negative SetSize changes nothing. growBy is accepted and
// ignored (std::vector grows geometrically).
#pragma once

#include "platform/base/BaseAssert.h"
#include "platform/base/CString.h"
#include "platform/base/types.h"

#include <cstddef>
#include <type_traits>
#include <vector>

// ARG_TYPE is how elements are passed in: by const reference unless a derived class chooses
// otherwise. References and pointers handed out by ElementAt, GetAt or GetData point into the
// vector, so a call that grows, inserts or removes can leave them dangling.
template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CArray
{
    static_assert(!std::is_same_v<TYPE, bool>, "std::vector<bool> has no element references");

public:
    CArray() = default;
    virtual ~CArray() = default;
    CArray(const CArray&) = default;
    CArray(CArray&&) noexcept = default;
    CArray& operator=(const CArray&) = default;
    CArray& operator=(CArray&&) noexcept = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    // Gives -1 for an empty array, so a loop running up to and including this bound does nothing.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }

    void SetSize(INT_PTR newSize, INT_PTR growBy = -1)
    {
        (void)growBy;
        PLATFORM_ASSERT(newSize >= 0);
        // Growing adds value-initialized elements, so numbers start at 0; shrinking destroys the
        // tail.
        if (newSize >= 0) m_items.resize(static_cast<std::size_t>(newSize));
    }
    void FreeExtra() { m_items.shrink_to_fit(); }
    // The capacity stays allocated for reuse; FreeExtra asks the vector to give it back.
    void RemoveAll() { m_items.clear(); }

    const TYPE& GetAt(INT_PTR index) const
    {
        if (!Valid(index)) return Default();
        return m_items[static_cast<std::size_t>(index)];
    }
    void SetAt(INT_PTR index, ARG_TYPE element)
    {
        if (Valid(index)) m_items[static_cast<std::size_t>(index)] = element;
    }
    TYPE& ElementAt(INT_PTR index)
    {
        if (!Valid(index)) {
            // Resetting first keeps a write lost through an earlier bad index from being read
            // back. Two bad accesses to one array refer to the same object.
            m_scratch = TYPE();
            return m_scratch;
        }
        return m_items[static_cast<std::size_t>(index)];
    }
    const TYPE& ElementAt(INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }

    const TYPE* GetData() const { return m_items.data(); }
    TYPE* GetData() { return m_items.data(); }

    void SetAtGrow(INT_PTR index, ARG_TYPE element)
    {
        PLATFORM_ASSERT(index >= 0);
        if (index < 0) return;
        // With 2 elements, index 5 resizes to 6: elements 2 to 4 get default values and 5 takes
        // the new one.
        if (static_cast<std::size_t>(index) >= m_items.size()) {
            TYPE copy(element);  // element may live in this array
            m_items.resize(static_cast<std::size_t>(index) + 1);
            m_items[static_cast<std::size_t>(index)] = std::move(copy);
        } else
            m_items[static_cast<std::size_t>(index)] = element;
    }
    INT_PTR Add(ARG_TYPE element)
    {
        m_items.push_back(TYPE(element));
        return GetSize() - 1;
    }
    // Returns the index of the first appended element.
    INT_PTR Append(const CArray& src)
    {
        const INT_PTR first = GetSize();
        // A vector may not insert a range of its own elements, so appending an array to itself
        // goes through a copy.
        if (&src == this) {
            const std::vector<TYPE> copy(m_items);
            m_items.insert(m_items.end(), copy.begin(), copy.end());
        } else
            m_items.insert(m_items.end(), src.m_items.begin(), src.m_items.end());
        return first;
    }
    void Copy(const CArray& src)
    {
        if (&src != this) m_items = src.m_items;
    }

    // Inserting at or beyond the end grows the array (the gap gets default elements).
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1)
    {
        PLATFORM_ASSERT(index >= 0 && count >= 0);
        if (index < 0 || count <= 0) return;
        // The copy is taken before the resize, which may move the storage that element refers to.
        // With 2 elements, inserting one at index 4 first resizes to 4 and ends with 5.
        TYPE copy(element);
        if (static_cast<std::size_t>(index) > m_items.size()) m_items.resize(static_cast<std::size_t>(index));
        m_items.insert(m_items.begin() + index, static_cast<std::size_t>(count), copy);
    }
    void InsertAt(INT_PTR startIndex, const CArray* newArray)
    {
        PLATFORM_ASSERT(startIndex >= 0 && newArray);
        if (startIndex < 0 || !newArray || newArray->m_items.empty()) return;
        // Copying first also covers newArray being this array, whose contents the resize and
        // insert would change.
        const std::vector<TYPE> copy(newArray->m_items);
        if (static_cast<std::size_t>(startIndex) > m_items.size())
            m_items.resize(static_cast<std::size_t>(startIndex));
        m_items.insert(m_items.begin() + startIndex, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        // The order matters: once index is known to lie within the size, GetSize() - index cannot
        // be negative, and comparing count with it avoids an overflow in index + count. Index
        // equal to the size is accepted only with count 0.
        const bool ok = index >= 0 && count >= 0 && index <= GetSize() && count <= GetSize() - index;
        PLATFORM_ASSERT(ok);
        if (ok && count > 0) m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }

private:
    // The shared bounds check of GetAt, SetAt and ElementAt. If the assert handler returns, or
    // asserts are compiled out, the false result sends the caller to its fallback.
    bool Valid(INT_PTR index) const
    {
        const bool ok = index >= 0 && static_cast<std::size_t>(index) < m_items.size();
        PLATFORM_ASSERT(ok);
        return ok;
    }
    // One constant object serves all arrays of the same instantiation. Being static, it stays
    // valid after GetAt returns a reference to it.
    static const TYPE& Default()
    {
        static const TYPE value{};
        return value;
    }

    std::vector<TYPE> m_items;
    TYPE m_scratch{};
};

class CStringArray : public CArray<CString, const CString&>
{
};

// Elements are passed by value here and in the classes below, so an argument taken from the array
// itself is already a copy.
class CDWordArray : public CArray<DWORD, DWORD>
{
};
class CWordArray : public CArray<WORD, WORD>
{
};
class CByteArray : public CArray<BYTE, BYTE>
{
};
class CUIntArray : public CArray<UINT, UINT>
{
};
// Holds plain addresses: removing elements or destroying the array does not delete what they point
// to.
class CPtrArray : public CArray<void*, void*>
{
};
