#pragma once

#include <wx/event.h>

// A number edit box or a slider bitmap changed its value; GetId() is the control id. Defined with the number
// edit, so that every module that carries the control kit has it.
wxDECLARE_EVENT(EVT_NUMBER_EDIT_VALUE_CHANGED, wxCommandEvent);
