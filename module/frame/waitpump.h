#pragma once
// The pump of a wait that knows no window (a file lock): it handles the
// pending messages while the window whose operation runs innermost counts as
// waiting (TBusiForm::TWait), so that nothing the pump delivers acts on what
// that operation uses. Without a running operation it only handles them.
void PumpWaitMessages();
