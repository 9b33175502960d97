// The groups' fill of a picture combo (declared with the groups in the core).
#include "controls/combos/BitmapCombo.h"
#include "core/groups/Gruppen.h"

void CGruppen::FillComboBox(CBitmapCombo& combo)
{
    combo.ResetContent();
    for (int slot = 0; slot < GRUPPEN_SLOT_COUNT; ++slot)
        if (!m_strName[slot].IsEmpty()) combo.AddItem(m_strName[slot], m_nSymbol[slot], slot);
}
