#pragma once
// The operation guard of the business window a component belongs to (the
// component itself or its first owner that is one), or null. A dialog that a
// window's operation shows runs its handlers through it, so that while the
// window waits the dialog takes no input and acts on nothing either.
class TComponent;
class THandlerGuard;

THandlerGuard* BusinessWindowGuard(TComponent* component);
