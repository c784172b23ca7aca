on (release, keyPress "<Left>") {
  tellTarget("/clip") { gotoAndStop(2); }
}
onClipEvent (enterFrame) { _x += 1; }
