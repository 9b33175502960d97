/*
 * Keeps a chain of named field texts and lets one sequence of exchange calls describe a record,
 * write its values into the list or read them back. Each typed exchange first formats its value as
 * text and hands it to Exchange, which acts on the mode and returns a node only when reading; only
 * then is the text parsed into the variable. A describe pass has to build the nodes first; the
 * caller then sets the mode and calls Rewind before the same exchanges run again. Groups repeat
 * this scheme in a list held inside their node.
 */
#include "core/fixedstore/FieldList.h"

#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"
#include "platform/base/AnsiNumber.h"

#include <cstring>
#include <new>

CFieldList::~CFieldList()
{
    Clear();
}

void CFieldList::Clear()
{
    // Iteratively, so that a long list does not nest one destructor per node.
    CFieldNode* node = m_pFirst;
    // The successor is fetched before its node is deleted. Deleting a group node also clears its
    // nested list, so recursion goes only as deep as the groups are nested.
    while (node) {
        CFieldNode* next = node->m_pNext;
        delete node;
        node = next;
    }
    m_pFirst = nullptr;
    m_pCursor = nullptr;
    m_nMode = FIELDLIST_DESCRIBE;
}

// Describing does not set the cursor, so without this call a first write or read pass finds no
// node and changes nothing. Nested lists are rewound by ExchangeGroup.
void CFieldList::Rewind()
{
    m_pCursor = m_pFirst;
}

// Does nothing while describing, so a record can call it after a group in any mode.
void CFieldList::Skip()
{
    if (m_nMode != FIELDLIST_DESCRIBE && m_pCursor) m_pCursor = m_pCursor->m_pNext;
}

CFieldNode* CFieldList::AddNode(int nType, LPCTSTR name, LPCTSTR value)
{
    CFieldNode* node = new (std::nothrow) CFieldNode;
    if (!node) return nullptr;
    node->m_nType = nType;
    node->m_strName = name;
    node->m_strValue = value;
    // Walks the links themselves rather than the nodes, so an empty list needs no special case:
    // the link to fill is then m_pFirst.
    CFieldNode** link = &m_pFirst;
    while (*link) link = &(*link)->m_pNext;
    *link = node;
    return node;
}

int CFieldList::GetCount() const
{
    int n = 0;
    for (CFieldNode* node = m_pFirst; node; node = node->m_pNext) ++n;
    return n;
}

// Counts from 0 and returns null for a negative index or one past the end; the accessors below
// turn that into an empty text or 0.
CFieldNode* CFieldList::GetNode(int index) const
{
    if (index < 0) return nullptr;
    CFieldNode* node = m_pFirst;
    while (node && index-- > 0) node = node->m_pNext;
    return node;
}

CString CFieldList::GetName(int index) const
{
    CFieldNode* node = GetNode(index);
    return node ? node->m_strName : CString();
}

CString CFieldList::GetValue(int index) const
{
    CFieldNode* node = GetNode(index);
    return node ? node->m_strValue : CString();
}

int CFieldList::GetCheck(int index) const
{
    CFieldNode* node = GetNode(index);
    return node ? node->m_nCheck : 0;
}

int CFieldList::IsKey(int index) const
{
    CFieldNode* node = GetNode(index);
    return node ? node->m_nKey : 0;
}

void CFieldList::SetCheck(int index, int value)
{
    if (CFieldNode* node = GetNode(index)) node->m_nCheck = value;
}

// Counts this list's own nodes only; a group counts as one, whatever its nested fields are.
int CFieldList::GetCheckedCount() const
{
    int n = 0;
    for (CFieldNode* node = m_pFirst; node; node = node->m_pNext)
        if (node->m_nCheck) ++n;
    return n;
}

// Keys marked earlier stay marked, so calls with different names can build a key of several
// fields. An unknown name changes nothing.
void CFieldList::MarkKey(LPCTSTR name)
{
    for (CFieldNode* node = m_pFirst; node; node = node->m_pNext) {
        if (node->m_strName.CompareNoCase(name) == 0) {
            node->m_nKey = 1;
            return;
        }
    }
}

CFieldNode* CFieldList::Exchange(int nType, LPCTSTR name, const CString& text)
{
    if (m_nMode == FIELDLIST_DESCRIBE) {
        AddNode(nType, name, text);
        return nullptr;
    }
    CFieldNode* node = m_pCursor;
    if (!node) return nullptr;
    // The cursor moves on in both write and read mode, which keeps nodes and fields in step. At
    // the end of the list null is returned, and the caller's variable keeps its value.
    m_pCursor = node->m_pNext;
    if (m_nMode == FIELDLIST_WRITE) {
        node->m_strValue = text;
        return nullptr;
    }
    return node;
}

void CFieldList::ExchangeBool(LPCTSTR name, int& value)
{
    // A value other than 0 or 1 stays visible in the text, 7 as "error (7)", but reads back as 0,
    // like any text that is not "true".
    CString text = value == 1 ? CString("true") : value == 0 ? CString("false") : CString();
    if (value != 0 && value != 1) text.Format("error (%d)", value);
    if (CFieldNode* node = Exchange(FIELD_BOOL, name, text))
        value = node->m_strValue.CompareNoCase("true") == 0;
}

void CFieldList::ExchangeInt(LPCTSTR name, int& value)
{
    CString text;
    text.Format("%d", value);
    if (CFieldNode* node = Exchange(FIELD_INT, name, text)) value = AnsiToInt(node->m_strValue);
}

void CFieldList::ExchangeLong(LPCTSTR name, LONG& value)
{
    CString text;
    text.Format("%ld", value);
    if (CFieldNode* node = Exchange(FIELD_LONG, name, text))
        value = AnsiStrToLong(node->m_strValue, nullptr, 10);
}

void CFieldList::ExchangeDouble(LPCTSTR name, double& value)
{
    CString text;
    // Only five decimals survive the trip: 0.123456 is written as "0.12346" and reads back as
    // 0.12346.
    text.Format("%.5lf", value);
    if (CFieldNode* node = Exchange(FIELD_DOUBLE, name, text)) value = AnsiToDouble(node->m_strValue);
}

void CFieldList::ExchangeString(LPCTSTR name, char* text, int nLength)
{
    // Returns before Exchange, so such a field has no node in any mode and the later fields keep
    // their places.
    if (nLength <= 0) return;
    // The length is bounded, so an array filled without a terminator is not read past its end.
    // Reading back leaves room for the NUL: "abcdef" into 5 characters gives "abcd".
    const CString value(text, static_cast<int>(strnlen(text, static_cast<size_t>(nLength))));
    if (CFieldNode* node = Exchange(FIELD_STRING, name, value)) {
        int n = node->m_strValue.GetLength();
        if (n > nLength - 1) n = nLength - 1;
        std::memcpy(text, node->m_strValue.GetString(), static_cast<size_t>(n));
        text[n] = '\0';
    }
}

void CFieldList::ExchangeULong(LPCTSTR name, ULONG& value)
{
    CString text;
    text.Format("%lu", value);
    if (CFieldNode* node = Exchange(FIELD_ULONG, name, text))
        value = AnsiStrToULong(node->m_strValue, nullptr, 10);
}

void CFieldList::ExchangeDate(LPCTSTR name, CDate& value)
{
    // The text is formatted in every mode, though reading uses only the node's text.
    if (CFieldNode* node = Exchange(FIELD_DATE, name, value.Format())) value.Parse(node->m_strValue);
}

void CFieldList::ExchangeTime(LPCTSTR name, CTimeOfDay& value)
{
    if (CFieldNode* node = Exchange(FIELD_TIME, name, value.Format())) value.Parse(node->m_strValue);
}

CFieldList* CFieldList::ExchangeGroup(LPCTSTR name, int nNumber)
{
    if (m_nMode == FIELDLIST_DESCRIBE) {
        CString text;
        text.Format("group[%d]", nNumber);
        CFieldNode* node = AddNode(FIELD_GROUP, name, text);
        // Without memory for the node, the group's fields are described into this list instead.
        if (!node) return this;
        node->m_sub.m_nMode = m_nMode;
        return &node->m_sub;
    }
    // At the end of the list the caller gets this list back; its cursor is null, so the group's
    // fields find no node and stay unchanged.
    if (!m_pCursor) return this;
    CFieldList& sub = m_pCursor->m_sub;
    // The nested list takes over the mode and starts at its first node. This list's cursor is not
    // moved, so without a Skip afterwards the next field would use the group's node.
    sub.m_nMode = m_nMode;
    sub.Rewind();
    return &sub;
}
