#pragma once

#include "platform/data/Variant.h"

class TClientDataSet;
class TField;

// Small helpers over datasets for the screens that edit parameters.

// Reads the dataset anew from its provider (closed and opened again); none: nothing.
void RefreshDataSet(TClientDataSet* DataSet);
// Posts the dataset when it is open and being edited or inserted; true when it posted.
bool PostIfEditing(TClientDataSet* DataSet);
// Puts the field's dataset in edit state and sets the value: null clears the field, a Boolean
// written to a text field becomes "T" or "F". Posts when asked.
void SetFieldValue(TField* Field, const Variant& Value, bool Post);
