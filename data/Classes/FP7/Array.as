// Flash Player 7's Array.
// A declaration for the compiler: the player itself defines the class.
dynamic intrinsic class Array {
    static var CASEINSENSITIVE:Number;
    static var DESCENDING:Number;
    static var UNIQUESORT:Number;
    static var RETURNINDEXEDARRAY:Number;
    static var NUMERIC:Number;
    var length:Number;
    function Array(...values);
    function concat(...values):Array;
    function join(delimiter:String):String;
    function pop():Object;
    function push(...values):Number;
    function reverse():Void;
    function shift():Object;
    function slice(startIndex:Number, endIndex:Number):Array;
    function sort(compareFunctionOrOptions:Object, options:Number):Array;
    function sortOn(fieldName:Object, options:Object):Array;
    function splice(startIndex:Number, deleteCount:Number, ...values):Array;
    function toString():String;
    function unshift(...values):Number;
}
