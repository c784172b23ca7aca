// Flash Player 7's Selection: the keyboard focus and the selected text.
// A declaration for the compiler: the player itself defines the class.
intrinsic class Selection {
    static function addListener(listener:Object):Void;
    static function getBeginIndex():Number;
    static function getCaretIndex():Number;
    static function getEndIndex():Number;
    static function getFocus():String;
    static function removeListener(listener:Object):Boolean;
    static function setFocus(newFocus:Object):Boolean;
    static function setSelection(beginIndex:Number, endIndex:Number):Void;
}
