// A list of named, typed field texts through which a record describes its fields (mode 0),
// writes its values into the list (mode 1) or reads them back (any other mode). Write and read
// follow the nodes of a describe pass of the same record, in order, from Rewind; names are not
// compared then. A list with fewer nodes than fields leaves the remaining fields as they are.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/types.h"

class CDate;
class CTimeOfDay;
class CFieldNode;

enum : int {
    FIELD_BOOL = 1,
    FIELD_INT = 2,
    FIELD_LONG = 3,
    FIELD_DOUBLE = 4,
    FIELD_STRING = 5,
    FIELD_ULONG = 6,
    FIELD_DATE = 7,
    FIELD_TIME = 8,
    FIELD_GROUP = 9,
};

enum : int {
    FIELDLIST_DESCRIBE = 0,
    FIELDLIST_WRITE = 1,
    FIELDLIST_READ = 2,
};

class CFieldList
{
public:
    CFieldList() = default;
    ~CFieldList();
    CFieldList(const CFieldList&) = delete;
    CFieldList& operator=(const CFieldList&) = delete;

    // Frees all nodes; mode 0, no cursor.
    void Clear();
    void Rewind();
    // In write or read mode: the cursor moves to the next node.
    void Skip();
    // Appends a node (checked, not a key); null when out of memory.
    CFieldNode* AddNode(int nType, LPCTSTR name, LPCTSTR value);

    int GetCount() const;
    CFieldNode* GetNode(int index) const;
    CString GetName(int index) const;
    CString GetValue(int index) const;
    int GetCheck(int index) const;
    int IsKey(int index) const;
    void SetCheck(int index, int value);
    int GetCheckedCount() const;
    // The first node of that name (ignoring case) becomes the key.
    void MarkKey(LPCTSTR name);

    void ExchangeBool(LPCTSTR name, int& value);
    void ExchangeInt(LPCTSTR name, int& value);
    void ExchangeLong(LPCTSTR name, LONG& value);
    void ExchangeDouble(LPCTSTR name, double& value);
    // A NUL-terminated text in an array of nLength characters.
    void ExchangeString(LPCTSTR name, char* text, int nLength);
    void ExchangeULong(LPCTSTR name, ULONG& value);
    void ExchangeDate(LPCTSTR name, CDate& value);
    void ExchangeTime(LPCTSTR name, CTimeOfDay& value);
    // The nested list into which the caller exchanges the group's fields; in write and read mode
    // this list's cursor stays on the group node until the caller calls Skip.
    CFieldList* ExchangeGroup(LPCTSTR name, int nNumber);

    int m_nMode = FIELDLIST_DESCRIBE;

private:
    // Describe: appends a node with the text; write: the cursor node takes the text. Returns
    // the node for read (the cursor node, moved past), else null.
    CFieldNode* Exchange(int nType, LPCTSTR name, const CString& text);

    CFieldNode* m_pCursor = nullptr;
    CFieldNode* m_pFirst = nullptr;
};

class CFieldNode
{
public:
    int m_nCheck = 1;
    int m_nKey = 0;
    int m_nType = 0;
    CString m_strName;
    CString m_strValue;
    CFieldList m_sub;               // a group's fields
    CFieldNode* m_pNext = nullptr;  // owned by the list
};
