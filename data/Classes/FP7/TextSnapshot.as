// Flash Player 7's TextSnapshot: the static text of a movie clip.
// A declaration for the compiler: the player itself defines the class.
intrinsic class TextSnapshot {
    function findText(startIndex:Number, textToFind:String, caseSensitive:Boolean):Number;
    function getCount():Number;
    function getSelected(start:Number, end:Number):Boolean;
    function getSelectedText(includeLineEndings:Boolean):String;
    function getText(start:Number, end:Number, includeLineEndings:Boolean):String;
    function hitTestTextNearPos(x:Number, y:Number, closeDistance:Number):Number;
    function setSelectColor(color:Number):Void;
    function setSelected(start:Number, end:Number, select:Boolean):Void;
}
