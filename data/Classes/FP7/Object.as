// Flash Player 7's Object: the base of every object.
// A declaration for the compiler: the player itself defines the class.
dynamic intrinsic class Object {
    var constructor:Object;
    var __proto__:Object;
    var __resolve:Object;
    function Object(value:Object);
    function addProperty(name:String, getter:Function, setter:Function):Boolean;
    function hasOwnProperty(name:String):Boolean;
    function isPropertyEnumerable(name:String):Boolean;
    function isPrototypeOf(theClass:Object):Boolean;
    static function registerClass(name:String, theClass:Function):Boolean;
    function toLocaleString():String;
    function toString():String;
    function unwatch(name:String):Boolean;
    function valueOf():Object;
    function watch(name:String, callback:Function, userData:Object):Boolean;
}
