// Flash Player 7's String.
// A declaration for the compiler: the player itself defines the class.
intrinsic class String {
    var length:Number;
    function String(value:Object);
    function charAt(index:Number):String;
    function charCodeAt(index:Number):Number;
    function concat(...values):String;
    static function fromCharCode(...codes):String;
    function indexOf(value:String, startIndex:Number):Number;
    function lastIndexOf(value:String, startIndex:Number):Number;
    function slice(start:Number, end:Number):String;
    function split(delimiter:String, limit:Number):Array;
    function substr(start:Number, length:Number):String;
    function substring(start:Number, end:Number):String;
    function toLowerCase():String;
    function toUpperCase():String;
    function toString():String;
    function valueOf():String;
}
