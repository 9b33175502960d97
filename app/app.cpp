// The application library; its families live in the folders beside this file (docs/app.md).
