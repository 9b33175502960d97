// The control library; its families live in the folders beside this file (docs/controls.md).
