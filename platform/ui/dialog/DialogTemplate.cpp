#include "platform/ui/dialog/DialogTemplate.h"

#include "platform/base/Resources.h"

BOOL ParseDialogTemplate(const void*, std::size_t, DIALOG_TEMPLATE_MODEL&)
{
    return FALSE;  // the blob layout comes with the compiler's DIALOGEX reader
}

BOOL LoadDialogTemplate(UINT id, DIALOG_TEMPLATE_MODEL& out)
{
    const RESOURCE_ENTRY* entry = FindResourceEntry(RT_DIALOG, id);
    return entry != nullptr && ParseDialogTemplate(entry->data, entry->size, out);
}
